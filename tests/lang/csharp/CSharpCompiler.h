#pragma once
// Compiles C# source with Debian's mcs when it is installed, so that tests
// can check that generated code is accepted by a real compiler.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Corvanta::Lang::CSharp::Testing {

inline bool HaveCSharpCompiler() {
    return std::system("command -v mcs > /dev/null 2>&1") == 0;
}

// True when the source compiles into a library; the compiler's messages go
// to `messages`.  The files live in a fresh temporary folder of our own.
inline bool CompilesAsCSharp(const std::string& source, std::string& messages) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("corvanta-mcs-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(std::rand()));
    fs::create_directories(dir);
    const fs::path file = dir / "Generated.cs";
    const fs::path log = dir / "mcs.log";
    {
        std::ofstream out(file, std::ios::binary);
        out << source;
    }
    const std::string command = "mcs -nologo -langversion:7 -target:library -warn:0 -out:'" +
                                (dir / "Generated.dll").string() + "' '" + file.string() + "' > '" +
                                log.string() + "' 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    std::ifstream in(log);
    messages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return ok;
}

}  // namespace Corvanta::Lang::CSharp::Testing
