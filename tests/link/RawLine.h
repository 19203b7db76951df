#pragma once

// The program's end of a simulated controller's line, as plain bytes: for
// tests of the simulated devices themselves.

#include "ControllerSimulator.h"
#include "FrameChecksum.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace simtest {

using zefo::Bytes;
using zefo::ControllerSimulator;
using linktest::WithChecksum;

inline bool ChecksumHolds(const Bytes& frame)
{
    return !frame.empty() && ControllerSimulator::Checksum(frame, frame.size() - 1) == frame.back();
}

// The data bytes of a reply frame.
inline Bytes DataOf(const Bytes& frame)
{
    return frame.size() < 5 ? Bytes {} : Bytes(frame.begin() + 4, frame.end() - 1);
}

// A write request and the settings-image bytes it must leave behind.
struct ImageWriteCase {
    Bytes request;
    std::vector<std::pair<std::size_t, std::uint8_t>> image; // offset, byte
};

class RawLine {
public:
    explicit RawLine(const QString& port)
        : fd_(::open(port.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~RawLine()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Writes the bytes as they are.
    void Write(const Bytes& bytes)
    {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Writes the frame with its checksum appended.
    void Send(const Bytes& frame) { Write(WithChecksum(frame)); }

    // Reads one reply frame (its length is in bytes 1 and 2), or whatever
    // arrives when it is none; empty when nothing comes within `wait` ms.
    Bytes ReadReply(int wait = 200)
    {
        Bytes got;
        std::uint8_t buffer[2048];
        pollfd line {fd_, POLLIN, 0};
        auto complete = [&] { return got.size() >= 3 && got.size() >= std::size_t(got[1] << 8 | got[2]); };
        while (!complete() && ::poll(&line, 1, got.empty() ? wait : 200) > 0) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int fd_ = -1;
};

// A simulated device served from the test, one request at a time, and the
// program's end of its line.
template <typename Device>
class DeviceWireTest : public ::testing::Test {
protected:
    // A test that provokes reports takes them itself.
    void TearDown() override
    {
        EXPECT_EQ(controller_.Simulator().TakeReports(), std::vector<std::string> {})
            << "the simulated controller reported the line";
    }

    // The whole reply to a request frame (checksum appended here); empty
    // when none came.
    Bytes Exchange(const Bytes& request)
    {
        line_.Send(request);
        if (!controller_.ServeRequests(1, std::chrono::milliseconds(500)))
            return {};
        return line_.ReadReply(20);
    }
    Bytes ReadImage() { return DataOf(Exchange({0xF0, 0x0C, 0x00})); }

    // Each write is acknowledged and its bytes then read back from the image.
    void ExpectWritesLandInImage(std::span<const ImageWriteCase> cases)
    {
        for (const ImageWriteCase& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.request[1]));
            EXPECT_EQ(Exchange(c.request).size(), 5u);
            const Bytes image = ReadImage();
            for (const auto& [offset, value] : c.image)
                EXPECT_EQ(image.at(offset), value) << offset;
        }
    }

    Device controller_ {7};
    RawLine line_ {controller_.PortName()};
};

} // namespace simtest
