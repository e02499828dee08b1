#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/ComponentStore.h"
#include "engine/core/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using namespace engine;

namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

template <size_t N>
class Sized : public Component {
public:
    char bytes[N] = {};
};

// Counts its destructions, to see that freeing through the base runs the whole class's destructor.
class Counted : public Component {
public:
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }
    std::vector<int> buffer = std::vector<int>(100, 7);

private:
    int* destroyed_;
};

}  // namespace

// Pieces of any size come out aligned, one after the other in the order asked, and keep what was
// written into them; across the blocks' growth, and for pieces too large for a block.
TEST(ComponentStore, PiecesAreAlignedDistinctAndInTheOrderAsked) {
    ComponentStore store;
    const std::vector<size_t> sizes = {1, 8, 15, 16, 40, 100, 232, 600, 1000, 4000, 20000, 70000};
    std::vector<std::pair<unsigned char*, size_t>> pieces;
    size_t breaks = 0;
    unsigned char* last = nullptr;
    size_t lastBytes = 0;
    for (int round = 0; round < 400; ++round) {
        for (size_t bytes : sizes) {
            auto* p = static_cast<unsigned char*>(store.Allocate(bytes));
            ASSERT_EQ(Address(p) % ComponentStore::kAlignment, 0u);
            if (last && bytes <= ComponentStore::kLargestPiece && lastBytes <= ComponentStore::kLargestPiece) {
                // the next piece starts right after the last one's end (and the header of the next)
                if (p < last + lastBytes || p > last + lastBytes + 2 * ComponentStore::kAlignment) ++breaks;
            }
            std::memset(p, static_cast<int>(pieces.size() & 0xff), bytes);
            pieces.push_back({p, bytes});
            last = p;
            lastBytes = bytes;
        }
    }
    EXPECT_LT(breaks, 40u);  // only where a new block starts
    EXPECT_EQ(store.PiecesInUse(), 400 * (sizes.size() - 2));
    for (size_t i = 0; i < pieces.size(); ++i) {
        auto [p, bytes] = pieces[i];
        const unsigned char want = static_cast<unsigned char>(i & 0xff);
        ASSERT_EQ(p[0], want) << i;
        ASSERT_EQ(p[bytes - 1], want) << i;
    }
    for (auto [p, bytes] : pieces) ComponentStore::Free(p);
    EXPECT_EQ(store.PiecesInUse(), 0u);
}

// A freed piece is used again for the next piece of its size and alignment, the last freed first;
// other sizes and alignments do not take it, and a wide piece keeps its boundary.
TEST(ComponentStore, AFreedPieceIsUsedAgainByItsSizeAndAlignment) {
    ComponentStore store;
    std::vector<void*> wide;
    for (int i = 0; i < 5; ++i) {
        wide.push_back(store.Allocate(100, 64));
        ASSERT_EQ(Address(wide.back()) % 64, 0u);
        void* narrow = store.Allocate(40);  // shifts the next wide piece off the boundary it would have
        ASSERT_EQ(Address(narrow) % ComponentStore::kAlignment, 0u);
    }
    ComponentStore::Free(wide[1]);
    ComponentStore::Free(wide[3]);
    void* narrow = store.Allocate(100);
    EXPECT_TRUE(narrow != wide[1] && narrow != wide[3]);
    EXPECT_EQ(store.Allocate(100, 64), wide[3]);
    EXPECT_EQ(store.Allocate(100, 64), wide[1]);
    std::memset(wide[1], 3, 100);
    void* loose = ComponentStore::AllocateLoose(100, 64);
    EXPECT_EQ(Address(loose) % 64, 0u);
    std::memset(loose, 2, 100);
    ComponentStore::Free(loose);
}

// Sizes that round to the same piece share it; a piece from the heap goes back there.
TEST(ComponentStore, AFreedPieceIsUsedAgainByItsSize) {
    ComponentStore store;
    void* a = store.Allocate(100);
    void* b = store.Allocate(100);
    void* c = store.Allocate(300);
    ComponentStore::Free(a);
    ComponentStore::Free(b);
    ComponentStore::Free(c);
    void* other = store.Allocate(500);
    EXPECT_TRUE(other != a && other != b && other != c);
    EXPECT_EQ(store.Allocate(100), b);
    EXPECT_EQ(store.Allocate(97), a);  // the same size once the header and alignment are added
    EXPECT_EQ(store.Allocate(300), c);
    void* fresh = store.Allocate(100);
    EXPECT_TRUE(fresh != a && fresh != b);
    EXPECT_EQ(store.PiecesInUse(), 5u);
    void* loose = ComponentStore::AllocateLoose(64);
    std::memset(loose, 1, 64);
    ComponentStore::Free(loose);
    EXPECT_EQ(store.PiecesInUse(), 5u);
}

// The components a build adds sit side by side in the order added, whatever the objects and the
// components' own buffers allocate in between; freeing one through its base runs its whole destructor,
// and a component made outside a scene is freed from the heap.
TEST(ComponentStore, ABuildsComponentsAreNeighboursInTheOrderAdded) {
    int destroyed = 0;
    {
        Scene scene;
        SceneObject& root = scene.CreateObject("root");
        auto& first = root.AddComponent<Sized<40>>();
        SceneObject& body = scene.CreateObject("body", &root);
        auto& second = body.AddComponent<Counted>(&destroyed);
        auto& third = body.AddComponent<Sized<40>>();
        EXPECT_GT(Address(&second), Address(&first));
        EXPECT_LE(Address(&second) - Address(&first), sizeof(Sized<40>) + 2 * ComponentStore::kAlignment);
        EXPECT_GT(Address(&third), Address(&second));
        EXPECT_LE(Address(&third) - Address(&second), sizeof(Counted) + 2 * ComponentStore::kAlignment);
        scene.Destroy(second);
        scene.FlushDestroyed();
        EXPECT_EQ(destroyed, 1);
        auto& again = root.AddComponent<Counted>(&destroyed);
        EXPECT_EQ(static_cast<Component*>(&again), static_cast<Component*>(&second));
        EXPECT_EQ(again.buffer.size(), 100u);
    }
    EXPECT_EQ(destroyed, 2);  // the scene's teardown freed the one put in its place
    std::unique_ptr<Component> loose = std::make_unique<Counted>(&destroyed);
    loose.reset();
    EXPECT_EQ(destroyed, 3);
}

// Under the address sanitizer a freed piece, and a block's memory never handed out, cannot be read.
TEST(ComponentStore, MemoryNotHandedOutIsPoisonedUnderTheAddressSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
    ComponentStore store;
    auto* a = static_cast<char*>(store.Allocate(200));
    EXPECT_FALSE(__asan_address_is_poisoned(a));
    EXPECT_FALSE(__asan_address_is_poisoned(a + 199));
    EXPECT_TRUE(__asan_address_is_poisoned(a + 256));  // beyond the piece and the next one's header
    ComponentStore::Free(a);
    EXPECT_TRUE(__asan_address_is_poisoned(a));
    EXPECT_TRUE(__asan_address_is_poisoned(a + 199));
    EXPECT_EQ(store.Allocate(200), a);
    EXPECT_FALSE(__asan_address_is_poisoned(a + 100));
#else
    GTEST_SKIP() << "built without the address sanitizer";
#endif
}
