#pragma once
// Compiles C# source with Debian's mcs when it is installed, so that tests
// can check that generated code is accepted by a real compiler, and runs a
// compiled program with mono where it is installed too.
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

inline bool HaveCSharpRuntime() {
    return HaveCSharpCompiler() && std::system("command -v mono > /dev/null 2>&1") == 0;
}

// Compiles the source as a program and runs it: true when both succeed; what
// the program writes goes to `output`, the compiler's messages or the
// program's errors to `messages`.
inline bool RunsAsCSharp(const std::string& source, std::string& output, std::string& messages) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("corvanta-mono-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(std::rand()));
    fs::create_directories(dir);
    const fs::path file = dir / "Generated.cs";
    const fs::path exe = dir / "Generated.exe";
    const fs::path log = dir / "log.txt";
    const fs::path out = dir / "out.txt";
    {
        std::ofstream f(file, std::ios::binary);
        f << source;
    }
    const std::string compile = "mcs -nologo -langversion:7 -warn:0 -out:'" + exe.string() +
                                "' '" + file.string() + "' > '" + log.string() + "' 2>&1";
    bool ok = std::system(compile.c_str()) == 0;
    if (ok) {
        const std::string run =
            "mono '" + exe.string() + "' > '" + out.string() + "' 2> '" + log.string() + "'";
        ok = std::system(run.c_str()) == 0;
    }
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    messages = read(log);
    output = read(out);
    fs::remove_all(dir);
    return ok;
}

}  // namespace Corvanta::Lang::CSharp::Testing
