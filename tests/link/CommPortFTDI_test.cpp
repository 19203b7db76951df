// The FTDI port without an adapter attached: nothing is listed and opening
// explains why it failed.

#include "CommPortFTDI.h"
#include "DriverErrorPresenter.h"

#include <gtest/gtest.h>

namespace {

TEST(FTDIPortTest, NoAdapterAttachedListsNothing)
{
    // The USB library is opened at the first listing; a failure to open it
    // would show as a driver problem.
    QStringList problems;
    zefo::SetDriverErrorPresenter([&](const QString& message) { problems << message; });
    TCommPort_FTDI port;
    QStringList serials {"stale"}, descriptions {"stale"}, names {"stale"};
    port.ListDevices(serials, descriptions, names);
    zefo::SetDriverErrorPresenter({});
    EXPECT_TRUE(serials.isEmpty());
    EXPECT_TRUE(descriptions.isEmpty());
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// A list asked for ahead, the library loaded on that thread, is the list a
// listing of its own gives, taken once: the next call lists anew, and a port
// that listed ahead and was never asked ends without waiting forever.
TEST(FTDIPortTest, AListAskedForAheadIsTheAdaptersListTakenOnce)
{
    QStringList problems;
    zefo::SetDriverErrorPresenter([&](const QString& message) { problems << message; });
    QStringList serials, descriptions, names;
    TCommPort_FTDI lister;
    lister.ListDevices(serials, descriptions, names);

    TCommPort_FTDI port;
    port.PrefetchDeviceList();
    port.PrefetchDeviceList();
    for (int call = 0; call < 2; ++call) {
        QStringList aheadSerials {"stale"}, aheadDescriptions {"stale"}, aheadNames {"stale"};
        port.ListDevices(aheadSerials, aheadDescriptions, aheadNames);
        EXPECT_EQ(aheadSerials, serials);
        EXPECT_EQ(aheadDescriptions, descriptions);
        EXPECT_EQ(aheadNames, names);
    }
    TCommPort_FTDI unasked;
    unasked.PrefetchDeviceList();
    zefo::SetDriverErrorPresenter({});
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(FTDIPortTest, OpeningAnAbsentAdapterFailsWithItsSerialNumber)
{
    TCommPort_FTDI port;
    port.SetBaud(57600);
    EXPECT_EQ(port.GetBytesPerSecond(), 7200u);
    port.SetDevice("FT4XQ1ZB");
    EXPECT_EQ(port.GetSerial(), "FT4XQ1ZB");
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.GetLastError().startsWith("Cannot open USB adapter FT4XQ1ZB: ")) << port.GetLastError().toStdString();

    // The engine then writes nothing and the exchange fails as a short write.
    auto socket = port.CreateSocket();
    socket->SetRequest({0xF0, 0x01, 0x01, 0xF2});
    socket->SetAnswerLength(73);
    socket->Start();
    EXPECT_TRUE(socket->IsFailed());
    EXPECT_EQ(port.BytesAvailable(), 0);
    EXPECT_TRUE(port.Close());
}

TEST(FTDIPortTest, OpenWithoutASelectedAdapterFails)
{
    TCommPort_FTDI port;
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.GetLastError(), "No USB adapter is selected");
}

} // namespace
