#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObjectStore.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using namespace engine;

namespace {

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A component that is only there to be allocated between objects.
class Filler : public Component {
public:
    char bytes[200] = {};
};

}  // namespace

// Slots come out on 64-byte boundaries, one after the other in the order asked within a block, never
// overlapping, across the growth of the blocks up to the largest size and beyond it.
TEST(SceneObjectStore, SlotsAreAlignedDistinctAndInTheOrderAsked) {
    for (size_t asked : {size_t{1}, size_t{40}, size_t{64}, size_t{320}, size_t{1000}}) {
        SCOPED_TRACE(asked);
        SceneObjectStore store(asked);
        const size_t slot = store.SlotSize();
        EXPECT_GE(slot, asked);
        EXPECT_EQ(slot % SceneObjectStore::kAlignment, 0u);
        const size_t count = 3 * SceneObjectStore::kLargestBlock / slot + 7;
        std::vector<unsigned char*> slots;
        size_t breaks = 0;
        for (size_t i = 0; i < count; ++i) {
            auto* p = static_cast<unsigned char*>(store.Allocate());
            ASSERT_EQ(Address(p) % SceneObjectStore::kAlignment, 0u);
            if (i > 0 && p != slots.back() + slot) ++breaks;
            std::memset(p, static_cast<int>(i & 0xff), slot);
            slots.push_back(p);
        }
        EXPECT_EQ(store.SlotsInUse(), count);
        EXPECT_LT(breaks, 24u);  // only where a new block starts
        for (size_t i = 0; i < count; ++i) {
            const unsigned char want = static_cast<unsigned char>(i & 0xff);
            ASSERT_EQ(slots[i][0], want) << i;
            ASSERT_EQ(slots[i][slot - 1], want) << i;
        }
        for (unsigned char* p : slots) store.Free(p);
        EXPECT_EQ(store.SlotsInUse(), 0u);
    }
}

// Freed slots are handed out again, the last freed first, before any new one.
TEST(SceneObjectStore, FreedSlotsAreUsedAgainLastFreedFirst) {
    SceneObjectStore store(100);
    std::vector<void*> slots;
    for (int i = 0; i < 6; ++i) slots.push_back(store.Allocate());
    store.Free(slots[1]);
    store.Free(slots[4]);
    store.Free(slots[2]);
    EXPECT_EQ(store.SlotsInUse(), 3u);
    EXPECT_EQ(store.Allocate(), slots[2]);
    EXPECT_EQ(store.Allocate(), slots[4]);
    EXPECT_EQ(store.Allocate(), slots[1]);
    void* fresh = store.Allocate();
    for (void* s : slots) EXPECT_NE(fresh, s);
    EXPECT_EQ(store.SlotsInUse(), 7u);
}

// The objects a build makes sit side by side in the order they were made, whatever the components
// allocate in between; objects made after a destroyed subtree was freed take its slots.
TEST(SceneObjectStore, ABuildsObjectsAreNeighboursInTheOrderMade) {
    Scene scene;
    auto build = [&](SceneObject* parent) {
        std::vector<SceneObject*> made;
        SceneObject& root = scene.CreateObject("root", parent);
        made.push_back(&root);
        root.AddComponent<Filler>();
        SceneObject& body = scene.CreateObject("body", &root);
        made.push_back(&body);
        body.AddComponent<Filler>();
        body.AddComponent<Filler>();
        made.push_back(&scene.CreateObject("hand", &body));
        made.push_back(&scene.CreateObject("name", &root));
        return made;
    };
    std::vector<SceneObject*> first = build(nullptr);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(Address(first[i]) % 64, 0u);
        if (i > 0) {
            EXPECT_EQ(Address(first[i]), Address(first[i - 1]) + sizeof(SceneObject)) << i;
        }
    }
    std::vector<SceneObject*> second = build(nullptr);
    EXPECT_EQ(Address(second[0]), Address(first.back()) + sizeof(SceneObject));

    scene.Destroy(*first[0]);
    scene.FlushDestroyed();
    std::vector<SceneObject*> again = build(second[0]);
    for (SceneObject* o : again) EXPECT_NE(std::find(first.begin(), first.end(), o), first.end());
    EXPECT_EQ(again[2]->Parent(), again[1]);
    EXPECT_EQ(again[0]->Parent(), second[0]);
    EXPECT_EQ(second[0]->FindChild("root/body/hand"), again[2]);
}

// Under the address sanitizer a freed slot, and a block's slots never handed out, cannot be read.
TEST(SceneObjectStore, SlotsNotHandedOutArePoisonedUnderTheAddressSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
    SceneObjectStore store(200);
    auto* a = static_cast<char*>(store.Allocate());
    auto* b = static_cast<char*>(store.Allocate());
    EXPECT_FALSE(__asan_address_is_poisoned(a));
    EXPECT_FALSE(__asan_address_is_poisoned(b + store.SlotSize() - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(b + store.SlotSize()));  // the next slot, not handed out yet
    store.Free(a);
    EXPECT_TRUE(__asan_address_is_poisoned(a));
    EXPECT_TRUE(__asan_address_is_poisoned(a + store.SlotSize() - 1));
    EXPECT_EQ(store.Allocate(), a);
    EXPECT_FALSE(__asan_address_is_poisoned(a + 100));
#else
    GTEST_SKIP() << "built without the address sanitizer";
#endif
}
