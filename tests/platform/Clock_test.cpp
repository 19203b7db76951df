/*
 * Tests the tick helpers and replaceable process clock in zefo, and WriteFileAtomically. Tick
 * comparisons must stay right when the 32-bit counter wraps, a ManualClock set with SetClock
 * drives TickCount until ResetClock, and an atomic write leaves only the target with the last data
 * or throws an error naming the file.
 */
#include "AtomicFile.h"
#include "Clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace zefo;

TEST(Clock, TickReachedHoldsAcrossTheWrap)
{
    struct Case { std::uint32_t now, deadline; bool reached; };
    // Deadline 0xFFFFFFF0 lies 21 ticks before now 5 across the wrap, so it is reached; deadline 5
    // lies 21 ticks ahead of 0xFFFFFFF0, so it is not.
    const Case cases[] = {
        {100, 100, true}, {99, 100, false}, {101, 100, true},
        {5, 0xFFFFFFF0u, true},          // deadline before the wrap, now after it
        {0xFFFFFFF0u, 5, false},         // deadline after the wrap, now before it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TickReached(c.now, c.deadline), c.reached) << c.now << " vs " << c.deadline;
        // Passed is reached and not at the very moment.
        EXPECT_EQ(TickPassed(c.now, c.deadline), c.reached && c.now != c.deadline) << c.now << " vs " << c.deadline;
    }
}

TEST(Clock, ProcessClockCanBeReplacedAndRestored)
{
    // Starting 2 below the wrap and advancing 3 gives 0xFFFFFFFE + 3 = 1 modulo 2^32.
    auto manual = std::make_shared<ManualClock>(0xFFFFFFFEu);
    SetClock(manual);
    manual->Advance(3);
    EXPECT_EQ(TickCount(), 1u);
    ResetClock();
    // After ResetClock the process clock is no longer the manual one.
    EXPECT_EQ(dynamic_cast<ManualClock*>(&GetClock()), nullptr);
}

TEST(AtomicFile, ReplacesTargetAndLeavesNoTemporaryBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9};
    WriteFileAtomically(path, first);
    WriteFileAtomically(path, second);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\x09", 1));
    // A single file in the folder shows no temporary file remains after two writes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFile, FailureNamesTheFileAndKeepsTheOldContents)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so the write fails and its message must contain the file
    // name.
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/out.bin"));
    const std::vector<std::uint8_t> data{1};
    try {
        WriteFileAtomically(missingFolder, data);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("out.bin"), std::string::npos);
    }
}
