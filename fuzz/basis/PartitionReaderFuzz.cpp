// The partition reader over any bytes, against a small tree of names: it
// reads or refuses with "Invalid input data", and a refused read leaves the
// partition as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/names/NamePartition.h"
#include "basis/names/NamePartitionReader.h"
#include "basis/xml/XmlReader.h"
#include "tests/basis/names/TestTree.h"

namespace {

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // R holds A and C; A holds B and x; B holds v.
    auto r = Node("R");
    auto a = r->Add(Node("A"));
    auto c = r->Add(Node("C 2"));
    auto b = a->Add(Node("B"));
    auto x = a->Add(Leaf("x"));
    auto v = b->Add(Leaf("v"));
    NamePartition partition{r.get()};
    partition.Select(x.get());
    const std::vector<INamed*> all{r.get(), a.get(), c.get(), b.get(), x.get(), v.get()};
    std::vector<NamePartitionResult> before;
    for (INamed* n : all) before.push_back(partition.Contains(n));

    auto reader = Corvanta::Xml::XmlReader::FromString(
        std::string(reinterpret_cast<const char*>(data), size));
    try {
        NamePartitionReader::ReadXml(reader, partition);
    } catch (const Corvanta::Base::XmlException&) {
        std::vector<NamePartitionResult> after;
        for (INamed* n : all) after.push_back(partition.Contains(n));
        if (after != before) std::abort();  // a refused read changed the partition
    }
    return 0;
}
