// Every routine and kernel against the scalar reference over seeded random hosts, byte for byte,
// and one checksum of the whole run that every target must reproduce.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "differential_golden.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

// splitmix64: the same sequence on every compiler and target, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }

private:
    uint64_t state_;
};

// Mostly ordinary values, exactly representable; then huge, tiny, negative and non-finite ones.
float randomInput(Random& random) {
    static const uint32_t specials[] = {
        0x00000000,         0x80000000,         0x7F800000,          0xFF800000,
        0x7FC00000,         0xFFC00001,         0x501502F9 /*1e10*/, 0x45000000 /*2048*/,
        0x43480000 /*200*/, 0x3F000000 /*0.5*/, 0x3F800000,          0x3F800001,
        0x00000001,         0x007FFFFF,         0x3F333333 /*0.7*/,  0xBBC49BA6 /*-0.006*/,
        0x4F000000 /*2^31*/};
    switch (random.below(8)) {
        case 0:
            return floatFromBits(static_cast<uint32_t>(random.next()));
        case 1:
            return floatFromBits(specials[random.below(sizeof specials / sizeof specials[0])]);
        case 2:
            return static_cast<float>(static_cast<int32_t>(random.below(1u << 20)) - (1 << 19)) /
                   64.0f;
        default:
            return static_cast<float>(static_cast<int32_t>(random.below(2049)) - 512) / 512.0f;
    }
}

int16_t randomLight(Random& random) {
    if (random.below(2) == 0) return static_cast<int16_t>(random.next());
    return static_cast<int16_t>(static_cast<int32_t>(random.below(2200)) - 64);
}

int32_t randomFlag(Random& random) {
    static const int32_t setValues[] = {1, 2, -1, 0x40000000};
    return random.below(4) == 0 ? setValues[random.below(4)] : 0;
}

struct RandomCase {
    MaterialInputs inputs;
    HostMesh mesh;
};

RandomCase randomCase(Random& random) {
    const size_t vertexCount = 1 + random.below(300);
    RandomCase c{{}, HostMesh(vertexCount)};
    for (float& f : c.inputs.filter.scale) f = randomInput(random);
    for (float& f : c.inputs.filter.offset) f = randomInput(random);
    for (float& f : c.inputs.ambient.component) f = randomInput(random);
    for (float& f : c.inputs.material.component) f = randomInput(random);
    for (size_t i = 0; i < vertexCount; ++i) {
        // One draw per statement: the order of a call's arguments is the compiler's choice.
        const int16_t l3 = randomLight(random);
        const int16_t l2 = randomLight(random);
        const int16_t l1 = randomLight(random);
        const int16_t l0 = randomLight(random);
        c.mesh.lights[i] = lanes(l0, l1, l2, l3);
        c.mesh.doneFlags[i] = randomFlag(random);
        c.mesh.skipFlags[i] = randomFlag(random);
    }
    // Lists of every length up to a few hundred, with many repeated indices.
    const uint32_t count = random.below(4) == 0 ? random.below(4) : random.below(600);
    for (uint32_t k = 0; k < count; ++k)
        c.mesh.indices.push_back(
            static_cast<uint16_t>(random.below(static_cast<uint32_t>(vertexCount))));
    return c;
}

// FNV-1a over the bytes a call can change.
void hashBytes(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
}

constexpr uint64_t kSeed = 20261231;
// Every target must print and match this value, the checksum of all rounds.
constexpr uint64_t kGoldenChecksum = 0xFB4F4B1AF4EC971Full;

// The bytes the reference produced in one round, as a checksum that every target must match too,
// so that a difference names its round.
uint32_t roundChecksum(const RandomCase& plain, const RandomCase& perVertex) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const RandomCase* r : {&plain, &perVertex}) {
        hashBytes(hash, r->mesh.outputs.data(), r->mesh.outputs.size() * sizeof(OutputVertex));
        hashBytes(hash, r->mesh.doneFlags.data(), r->mesh.doneFlags.size() * sizeof(int32_t));
    }
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// One seeded round: the case, and what the reference's two routines make of it.
struct ReferenceRound {
    RandomCase original, plain, perVertex;
};

ReferenceRound referenceRound(Random& random) {
    static const RoutineUnderTest plainReference = referenceFor(false);
    static const RoutineUnderTest perVertexReference = referenceFor(true);
    const RandomCase original = randomCase(random);
    ReferenceRound r{original, original, original};
    plainReference.run(r.plain.mesh, r.plain.inputs);
    perVertexReference.run(r.perVertex.mesh, r.perVertex.inputs);
    return r;
}

TEST(Differential, EveryRoutineMatchesTheReferenceAndTheGoldenChecksums) {
    const std::vector<RoutineUnderTest> routines = allRoutines();
    Random random(kSeed);
    uint64_t checksum = 0xCBF29CE484222325ull;
    int firstDifferentRound = -1;
    for (int round = 0; round < kRounds; ++round) {
        const auto [original, plain, perVertex] = referenceRound(random);
        for (const RandomCase* r : {&plain, &perVertex}) {
            hashBytes(checksum, r->mesh.outputs.data(),
                      r->mesh.outputs.size() * sizeof(OutputVertex));
            hashBytes(checksum, r->mesh.doneFlags.data(),
                      r->mesh.doneFlags.size() * sizeof(int32_t));
        }
        if (firstDifferentRound < 0 && roundChecksum(plain, perVertex) != kRoundChecksums[round])
            firstDifferentRound = round;
        for (const RoutineUnderTest& routine : routines) {
            RandomCase mine = original;
            routine.run(mine.mesh, mine.inputs);
            const HostMesh& expected = routine.skipping ? perVertex.mesh : plain.mesh;
            ASSERT_EQ(0, std::memcmp(mine.mesh.outputs.data(), expected.outputs.data(),
                                     expected.outputs.size() * sizeof(OutputVertex)))
                << routine.name << " in round " << round;
            ASSERT_EQ(mine.mesh.doneFlags, expected.doneFlags)
                << routine.name << " in round " << round;
        }
    }
    std::printf("checksum of %d seeded rounds: 0x%016" PRIX64 "\n", kRounds, checksum);
    EXPECT_EQ(firstDifferentRound, -1)
        << "the reference's bytes first differ in round " << firstDifferentRound;
    EXPECT_EQ(checksum, kGoldenChecksum);
}

// Not a check: prints the golden round checksums of differential_golden.h from the reference.
TEST(Differential, DISABLED_PrintRoundChecksums) {
    Random random(kSeed);
    for (int round = 0; round < kRounds; ++round) {
        const ReferenceRound r = referenceRound(random);
        std::printf("%s0x%08" PRIX32 ",%s", round % 8 == 0 ? "    " : " ",
                    roundChecksum(r.plain, r.perVertex), round % 8 == 7 ? "\n" : "");
    }
}

}  // namespace
}  // namespace matlight::testing
