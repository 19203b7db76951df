// The program's application object is the one Qt application of a process,
// so its event delivery is tested in an executable of its own.
#include "Application.h"
#include "ExceptionReport.h"

#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Throws what the test gives it from its event handler.
class ThrowingReceiver : public QObject {
public:
    // This runs for each QEvent::User delivery. When it is empty, the delivery is only counted.
    std::function<void()> onEvent;
    int delivered = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // The count goes up before the handler runs, so an event whose handler throws is still
        // counted.
        ++delivered;
        if (onEvent)
            onEvent();
        return true;
    }
};

class ReportedExceptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous reporter is kept so that TearDown can put it back for the tests that
        // follow.
        previous_ = zefo::SetExceptionReporter([this](const QString& text) { reports << text; });
    }
    void TearDown() override { zefo::SetExceptionReporter(previous_); }

    QStringList reports;

private:
    zefo::ExceptionReporter previous_;
};

TEST_F(ReportedExceptions, EveryKindThrownFromAnEventHandlerIsReportedAndTheNextEventArrives)
{
    ThrowingReceiver receiver;
    const std::function<void()> throwers[] = {
        [] { throw std::runtime_error("standard"); },
        [] { throw std::string("text object"); },
        [] { throw "plain text"; },
        [] { throw 42; },
    };
    for (const auto& thrower : throwers) {
        receiver.onEvent = thrower;
        QEvent event(QEvent::User);
        // The exception does not leave sendEvent; the delivery returns false.
        EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    }
    // A thrown int gives an empty report, while strings give their text.
    EXPECT_EQ(reports, (QStringList{"standard", "text object", "plain text", QString()}));

    receiver.onEvent = {};
    QEvent event(QEvent::User);
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
    // The count is four throwing deliveries plus this clean one.
    EXPECT_EQ(receiver.delivered, 5);
}

TEST_F(ReportedExceptions, AThrowingTimerHandlerLeavesTheEventLoopRunning)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] {
        // quit is called before the throw on the third tick, so exec returns even though every
        // tick throws.
        if (++ticks == 3)
            QCoreApplication::quit();
        throw std::logic_error("tick failed");
    });
    timer.start();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(reports, (QStringList{"tick failed", "tick failed", "tick failed"}));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The offscreen platform is used unless the environment names one, so the tests need no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This one application object serves every test in the executable.
    zefo::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
