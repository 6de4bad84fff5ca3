/*
 * Checks a list that keeps its elements in one memory-manager block, reached through storage, with
 * count saying how many there are. A typical test fills a list by appending, makes one call, then
 * compares the elements with Contents or HoldsStrings and the block's size with ExactlySized.
 * Elements of type long and short show positions and values; BW_String and nested lists own
 * memory, so they show whether copies are deep and whether elements stay usable after being moved.
 * Some tests kill the block themselves to reach the state of a list without storage.
 */
#include "BW_List.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Reads through operator[] up to count, so these checks do not depend on begin and end, which have
// their own test. A count of 0 gives an empty vector.
template <typename T> std::vector<T> Contents(const BW_List<T>& list) {
    std::vector<T> out;
    for (long i = 0; i < list.count; ++i)
        out.push_back(list[i]);
    return out;
}

// Index -1 adds at the end, so the values keep their order: {1, 2, 3} become elements 0, 1 and 2.
// An empty vector gives a list with count 0 that still has its block.
template <typename T> BW_List<T> Filled(const std::vector<T>& values) {
    BW_List<T> list;
    for (const T& v : values)
        list.AddData(v, -1);
    return list;
}

// The block always holds exactly count elements: no spare room.
template <typename T>::testing::AssertionResult ExactlySized(const BW_List<T>& list) {
    // A missing block fails even when count is 0: a list emptied by deletion, Reset or SetSize is
    // expected to keep a block of zero bytes.
    if (list.storage == nullptr)
        return ::testing::AssertionFailure() << "no storage";
    const GSSize size = BMGetHandleSize(list.storage);
    if (size != static_cast<GSSize>(list.count * sizeof(T)))
        return ::testing::AssertionFailure()
               << "block of " << size << " bytes for " << list.count << " elements";
    return ::testing::AssertionSuccess();
}

// On a list of three, 0 to 3 insert before that position and -1 appends, so 3 and -1 give the same
// result. Other indexes leave the list as it was.
TEST(BW_List, InsertionAtEachKindOfIndex) {
    struct Case {
        const char* name;
        long index;
        std::vector<long> expected;
    };
    // LONG_MIN and LONG_MAX matter because a range check that first adds to or subtracts from the
    // index would overflow on them.
    const std::vector<Case> cases = {
        {"-1 appends", -1, {1, 2, 3, 9}},
        {"count appends", 3, {1, 2, 3, 9}},
        {"0 puts first", 0, {9, 1, 2, 3}},
        {"middle", 1, {1, 9, 2, 3}},
        {"before last", 2, {1, 2, 9, 3}},
        {"count + 1 adds nothing", 4, {1, 2, 3}},
        {"-2 adds nothing", -2, {1, 2, 3}},
        {"far negative adds nothing", LONG_MIN, {1, 2, 3}},
        {"far positive adds nothing", LONG_MAX, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BW_List<long> list = Filled<long>({1, 2, 3});
        list.AddData(9, c.index);
        EXPECT_EQ(Contents(list), c.expected);
        // Runs for refused indexes too: a block enlarged before the index was rejected would show
        // here.
        EXPECT_TRUE(ExactlySized(list));
    }
}

// Valid indexes are 0 to count - 1. Unlike in AddData, -1 has no special meaning here: it does not
// stand for the last element.
TEST(BW_List, DeletionAtEachKindOfIndex) {
    struct Case {
        const char* name;
        std::vector<short> start;
        long index;
        std::vector<short> expected;
    };
    const std::vector<Case> cases = {
        {"first", {1, 2, 3}, 0, {2, 3}},
        {"middle", {1, 2, 3}, 1, {1, 3}},
        {"last", {1, 2, 3}, 2, {1, 2}},
        {"only", {7}, 0, {}},
        {"-1 changes nothing", {1, 2, 3}, -1, {1, 2, 3}},
        {"count changes nothing", {1, 2, 3}, 3, {1, 2, 3}},
        {"LONG_MIN changes nothing", {1, 2, 3}, LONG_MIN, {1, 2, 3}},
        {"empty list, 0", {}, 0, {}},
        {"empty list, -1", {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BW_List<short> list = Filled<short>(c.start);
        list.DeleteData(c.index);
        EXPECT_EQ(Contents(list), c.expected);
        // After the only element is deleted this asks for a block of zero bytes, not for a null
        // storage.
        EXPECT_TRUE(ExactlySized(list));
    }
}

TEST(BW_List, SetSize) {
    struct Case {
        const char* name;
        std::vector<long> start;
        long n;
        // When true, the first min(count, n) elements stay and new ones are zero: {1, 2} at size 4
        // gives {1, 2, 0, 0}. When false, old values are cleared even where they would fit. A
        // negative n counts as 0 either way.
        bool keep;
        std::vector<long> expected;
    };
    const std::vector<Case> cases = {
        {"keep shrinks to the first n", {1, 2, 3, 4, 5}, 2, true, {1, 2}},
        {"keep grows with zeros", {1, 2}, 4, true, {1, 2, 0, 0}},
        {"keep, same size", {1, 2}, 2, true, {1, 2}},
        {"no keep gives zeros", {1, 2}, 3, false, {0, 0, 0}},
        {"no keep, smaller", {1, 2, 3, 4}, 2, false, {0, 0}},
        {"negative is empty", {1, 2}, -5, false, {}},
        {"negative with keep is empty", {1, 2}, -1, true, {}},
        {"zero", {1, 2}, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BW_List<long> list = Filled<long>(c.start);
        list.SetSize(c.n, c.keep);
        EXPECT_EQ(Contents(list), c.expected);
        EXPECT_TRUE(ExactlySized(list));
    }
}

TEST(BW_List, SetSizeBeyondAnyBlockChangesNothing) {
    // The byte size would not fit the memory manager's size type.
    BW_List<long> list;
    list.AddData(4, -1);
    list.AddData(5, -1);
    // A count raised before the block failed to grow would make Contents read past the two
    // elements that exist.
    list.SetSize(LONG_MAX, true);
    EXPECT_EQ(Contents(list), (std::vector<long>{4, 5}));
    EXPECT_TRUE(ExactlySized(list));
}

TEST(BW_List, ResetEmptiesAndTheListIsReusable) {
    BW_List<BW_String> list;
    list.AddData(BW_String("a"), -1);
    list.AddData(BW_String("b"), -1);
    list.Reset();
    EXPECT_EQ(list.count, 0);
    // Stops the test if Reset left no block, because AddData adds nothing to a list without one.
    ASSERT_TRUE(ExactlySized(list));
    list.AddData(BW_String("c"), -1);
    list.AddData(BW_String("d"), 0);
    EXPECT_TRUE(HoldsStrings(list, {"d", "c"}));
    EXPECT_TRUE(ExactlySized(list));
}

TEST(BW_List, ListWithoutStorage) {
    BW_List<long> list;
    // Puts the list into the state without a block; the rest of the test expects storage to read
    // as null from here on.
    BMKillHandle(&list.storage);
    // Insertion does not create a block, so count has to stay 0. SetSize below is the call that
    // does.
    list.AddData(1, -1);
    EXPECT_EQ(list.count, 0);
    list.Reset();
    EXPECT_EQ(list.count, 0);
    {
        BW_List<long> copy(list);
        EXPECT_EQ(copy.storage, nullptr);
        EXPECT_EQ(copy.count, 0);
    }
    // SetSize creates the block it lacks.
    list.SetSize(2, true);
    EXPECT_EQ(Contents(list), (std::vector<long>{0, 0}));
    EXPECT_TRUE(ExactlySized(list));
}

TEST(BW_List, CopyIsDeep) {
    BW_List<BW_String> source;
    source.AddData(BW_String("one"), -1);
    // A null string in the middle must come through as null, which HoldsStrings writes as nullptr,
    // and not as an empty string.
    source.AddData(BW_String(), -1);
    source.AddData(BW_String("three"), -1);
    BW_List<BW_String> copy(source);
    EXPECT_TRUE(HoldsStrings(copy, {"one", nullptr, "three"}));
    EXPECT_TRUE(ExactlySized(copy));
    EXPECT_NE(copy.storage, source.storage);
    // Separate blocks are not enough: if only the raw bytes were copied, both lists would point to
    // the same characters and release them twice.
    EXPECT_NE(copy[0].data, source[0].data);

    // Three kinds of change follow: a write into existing characters, a growth and a deletion. The
    // first would show in source if the characters were shared.
    copy[0].SetUCharAt(0, 'O');
    copy[2] += "!";
    copy.DeleteData(1);
    EXPECT_TRUE(HoldsStrings(source, {"one", nullptr, "three"}));
    EXPECT_TRUE(HoldsStrings(copy, {"One", "three!"}));
}

TEST(BW_List, AssignmentCopiesDeeplyAndLeavesTheSourceAlone) {
    BW_List<BW_String> source = Filled<BW_String>({BW_String("one"), BW_String(), BW_String("three")});
    BW_List<BW_String> target = Filled<BW_String>({BW_String("old"), BW_String("older")});
    target = source;
    EXPECT_TRUE(HoldsStrings(target, {"one", nullptr, "three"}));
    EXPECT_TRUE(ExactlySized(target));
    EXPECT_NE(target.storage, source.storage);
    EXPECT_NE(target[0].data, source[0].data);
    target[0].SetUCharAt(0, 'O');
    target.DeleteData(1);
    EXPECT_TRUE(HoldsStrings(source, {"one", nullptr, "three"}));
    EXPECT_TRUE(HoldsStrings(target, {"One", "three"}));

    // Onto itself, onto a longer list, from an empty one.
    const BW_List<BW_String>& same = target;
    // Releasing the old elements before copying would destroy the source here, as both are the
    // same list.
    target = same;
    EXPECT_TRUE(HoldsStrings(target, {"One", "three"}));
    BW_List<BW_String> longer =
        Filled<BW_String>({BW_String("a"), BW_String("b"), BW_String("c"), BW_String("d")});
    // Four elements are replaced by two, so count and the block have to shrink.
    longer = target;
    EXPECT_TRUE(HoldsStrings(longer, {"One", "three"}));
    EXPECT_TRUE(ExactlySized(longer));
    longer = BW_List<BW_String>();
    EXPECT_EQ(longer.count, 0);
    longer.AddData(BW_String("again"), -1);
    EXPECT_TRUE(HoldsStrings(longer, {"again"}));

    // From a list without storage: the same state as the copy constructor makes.
    BW_List<long> none;
    BMKillHandle(&none.storage);
    BW_List<long> numbers = Filled<long>({1, 2});
    // The target owned a block of two numbers; it must end with null storage, not with an empty
    // block.
    numbers = none;
    EXPECT_EQ(numbers.count, 0);
    EXPECT_EQ(numbers.storage, nullptr);
}

TEST(BW_List, RangeForWalksTheElementsInOrder) {
    BW_List<BW_String> list = Filled<BW_String>({BW_String("a"), BW_String("bb"), BW_String("ccc")});
    std::vector<std::string> seen;
    for (const BW_String& item : list)
        seen.push_back(item.ToUTF8());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "bb", "ccc"}));
    // Through a const list, and changing the elements through a mutable one.
    const BW_List<BW_String>& view = list;
    EXPECT_EQ(view.end() - view.begin(), 3);
    for (BW_String& item : list)
        item += "!";
    EXPECT_TRUE(HoldsStrings(list, {"a!", "bb!", "ccc!"}));

    BW_List<long> empty;
    EXPECT_EQ(empty.begin(), empty.end());
    BMKillHandle(&empty.storage);
    // With no block, begin and end must still be equal, so the body must not run.
    for (long value : empty)
        ADD_FAILURE() << value;
}

TEST(BW_List, AddedItemIsACopy) {
    BW_List<BW_String> list;
    BW_String item("mine");
    list.AddData(item, -1);
    EXPECT_NE(list[0].data, item.data);
    item.SetUCharAt(0, 'M');
    item += " still";
    EXPECT_TRUE(IsString(item, "Mine still"));
    EXPECT_TRUE(HoldsStrings(list, {"mine"}));

    // An element of the list itself can be inserted: it is copied before the block moves.
    list.AddData(BW_String("x"), -1);
    // The argument refers to an element inside the block that the call enlarges and shifts. Eight
    // insertions give 2 + 8 = 10 elements: nine times "mine", then "x" at index 9.
    for (int i = 0; i < 8; ++i)
        list.AddData(list[0], 0);
    EXPECT_EQ(list.count, 10);
    for (long i = 0; i < 9; ++i)
        EXPECT_TRUE(IsString(list[i], "mine")) << i;
    EXPECT_TRUE(IsString(list[9], "x"));
}

// Strings moved as raw bytes by every insertion and deletion must come out
// intact: no element lost, duplicated, released twice or left dangling.
TEST(BW_List, StringsSurviveInsertionAndDeletionAtEveryPosition) {
    // The empty name stands for a null string, so strings without characters of their own are
    // moved among the others.
    const std::vector<std::string> names = {"alpha", "", "gamma delta", "e", "zeta eta theta", "iota"};
    // Pointers into v: v must outlive the result.
    auto expectedWith = [](const std::vector<std::string>& v) {
        std::vector<const char*> out;
        for (const std::string& s : v)
            out.push_back(s.empty() ? nullptr : s.c_str());
        return out;
    };
    for (std::size_t n = 0; n <= names.size(); ++n) {
        const std::vector<std::string> base(names.begin(), names.begin() + static_cast<long>(n));
        // Includes at == n, the append written as an index. With n from 0 to 6 this makes 1 + 2 +
        // ... + 7 = 28 lists.
        for (std::size_t at = 0; at <= n; ++at) {
            SCOPED_TRACE("insert at " + std::to_string(at) + " of " + std::to_string(n));
            BW_List<BW_String> list;
            for (const std::string& s : base)
                list.AddData(s.empty() ? BW_String() : BW_String(s.c_str()), -1);
            list.AddData(BW_String("new"), static_cast<long>(at));
            std::vector<std::string> want = base;
            want.insert(want.begin() + static_cast<long>(at), "new");
            std::vector<const char*> wantTexts = expectedWith(want);
            EXPECT_TRUE(HoldsStrings(list, wantTexts));
            EXPECT_TRUE(ExactlySized(list));

            // Each element can still grow in place after the move.
            for (long i = 0; i < list.count; ++i)
                list[i] += "+";
            for (std::string& s : want)
                s += "+";
            // Has to be rebuilt: growing may have moved the characters the old pointers led to,
            // and the null entry has become "+".
            wantTexts = expectedWith(want);
            EXPECT_TRUE(HoldsStrings(list, wantTexts));

            for (std::size_t del = 0; del < want.size(); ++del) {
                SCOPED_TRACE("then delete at " + std::to_string(del));
                // Deletes from a copy, so each position starts from the same full list.
                BW_List<BW_String> copy(list);
                copy.DeleteData(static_cast<long>(del));
                std::vector<std::string> left = want;
                left.erase(left.begin() + static_cast<long>(del));
                EXPECT_TRUE(HoldsStrings(copy, expectedWith(left)));
                EXPECT_TRUE(ExactlySized(copy));
            }
        }
    }
}

// Inserting at 0 reverses the order: {30, 31, 32, 33}, {20, 21, 22}, {10, 11}, {0}. Deleting index
// 1 then removes the list of the twenties.
TEST(BW_List, NestedListsSurviveBeingMoved) {
    BW_List<BW_List<short>> outer;
    for (short i = 0; i < 4; ++i) {
        BW_List<short> inner;
        for (short j = 0; j <= i; ++j)
            inner.AddData(static_cast<short>(10 * i + j), -1);
        // The list must take its own copy, because inner is destroyed at the end of each pass.
        outer.AddData(inner, 0);
    }
    outer.DeleteData(1);
    ASSERT_EQ(outer.count, 3);
    EXPECT_EQ(Contents(outer[0]), (std::vector<short>{30, 31, 32, 33}));
    EXPECT_EQ(Contents(outer[1]), (std::vector<short>{10, 11}));
    EXPECT_EQ(Contents(outer[2]), (std::vector<short>{0}));
    // Growing an inner list after the moves shows that it still has a usable block of its own.
    outer[2].AddData(1, -1);
    EXPECT_EQ(Contents(outer[2]), (std::vector<short>{0, 1}));
}

} // namespace
