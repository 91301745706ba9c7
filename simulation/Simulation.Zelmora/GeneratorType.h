/*
 * Describes which generator to make, as a tag with a seed and a factory. The New functions fill
 * the payload their tag uses and leave the other at 0 or null, so equality can compare all three
 * fields without looking at the tag first.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Simulation::Zelmora {

// Declared rather than included, because Generator.h includes this header; Factory needs only the
// name.
class Generator;

// The kind of random generator of every run of a series.
class GeneratorType {
public:
    enum class Tags : std::int32_t {
        SimpleGenerator = 0,
        SimpleGeneratorWithSeed = 1,
        StrongGenerator = 2,
        CustomGenerator = 3
    };
    using Factory = std::function<std::shared_ptr<Generator>()>;

    static GeneratorType NewSimpleGenerator() { return GeneratorType(Tags::SimpleGenerator, 0, {}); }
    static GeneratorType NewSimpleGeneratorWithSeed(std::int32_t seed) {
        return GeneratorType(Tags::SimpleGeneratorWithSeed, seed, {});
    }
    static GeneratorType NewStrongGenerator() { return GeneratorType(Tags::StrongGenerator, 0, {}); }
    // The factory is wrapped even when it is empty, so a non-null CustomFactory() does not prove
    // that the function inside can be called.
    static GeneratorType NewCustomGenerator(Factory factory) {
        return GeneratorType(Tags::CustomGenerator, 0, std::make_shared<const Factory>(std::move(factory)));
    }

    Tags Tag() const noexcept { return tag_; }
    bool IsSimpleGenerator() const noexcept { return tag_ == Tags::SimpleGenerator; }
    bool IsSimpleGeneratorWithSeed() const noexcept { return tag_ == Tags::SimpleGeneratorWithSeed; }
    bool IsStrongGenerator() const noexcept { return tag_ == Tags::StrongGenerator; }
    bool IsCustomGenerator() const noexcept { return tag_ == Tags::CustomGenerator; }

    // The seed of SimpleGeneratorWithSeed; 0 for the other cases.
    std::int32_t Seed() const noexcept { return seed_; }
    // The factory of CustomGenerator; null for the other cases.
    const std::shared_ptr<const Factory>& CustomFactory() const noexcept { return factory_; }

    // Factories compare by identity, seeds by value.
    friend bool operator==(const GeneratorType& a, const GeneratorType& b) noexcept {
        // Copies share one factory pointer and stay equal; two NewCustomGenerator calls given the
        // same function make separate pointers and compare unequal.
        return a.tag_ == b.tag_ && a.seed_ == b.seed_ && a.factory_ == b.factory_;
    }

    std::string ToString() const;

private:
    GeneratorType(Tags tag, std::int32_t seed, std::shared_ptr<const Factory> factory)
        : tag_(tag), seed_(seed), factory_(std::move(factory)) {}

    Tags tag_;
    std::int32_t seed_;
    std::shared_ptr<const Factory> factory_;
};

}  // namespace Simulation::Zelmora
