// The simulated card printer over real loopback sockets: its status replies read with the
// monitor's own reply parser, the jobs it counts complete, and the faults a test can script.
#include "simulated_card_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "status_reply.h"

namespace {

using namespace std::string_literals;
using testing_support::JobConnectionEnd;
using testing_support::SimulatedCardPrinter;
using testing_support::StatusChannelBehaviour;

constexpr auto kGuard = std::chrono::seconds(10);
const std::string kGps = "\x01,REQ,GPS,\x1C\x03"s;
const std::string kInf = "\x01,REQ,INF,\x1C\x03"s;
// A one-sided job whose K panel holds ETX bytes: header, FS, panel, FS, "K:", ETX.
const std::string kJobHeader = std::string(64, '\x05') + "\x01,NOC1,KEE,SZK3\x1C"s;
const std::string kJob = kJobHeader + "\x03\x03\x03\x1CK:\x03"s;

class Connection {
public:
    Connection(const std::string& address, uint16_t port)
        : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &where.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
    }
    ~Connection() { Close(); }

    bool Connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Everything up to and with the first ETX, or up to the peer's close or a quiet `wait`.
    std::string ReceiveReply(std::chrono::milliseconds wait = kGuard) {
        std::string reply;
        while (reply.empty() || reply.back() != '\x03') {
            pollfd readable{fd_, POLLIN, 0};
            char buffer[1024];
            if (poll(&readable, 1, static_cast<int>(wait.count())) != 1) {
                break;
            }
            const ssize_t count = recv(fd_, buffer, sizeof buffer, 0);
            if (count <= 0) {
                closedByPeer_ = true;
                break;
            }
            reply.append(buffer, static_cast<size_t>(count));
        }
        return reply;
    }
    bool ClosedByPeer() const { return closedByPeer_; }
    void Close() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
    bool connected_ = false;
    bool closedByPeer_ = false;
};

TEST(SimulatedCardPrinter, TakesItsOwnLoopbackAddressWithThePrinterPorts) {
    SimulatedCardPrinter first, second;

    EXPECT_TRUE(first.Address().starts_with("127."));
    EXPECT_NE(first.Address(), "127.0.0.1");
    EXPECT_NE(first.Address(), second.Address());
    EXPECT_TRUE(Connection(first.Address(), 9120).Connected());
    EXPECT_TRUE(Connection(second.Address(), 9100).Connected());
}

TEST(SimulatedCardPrinter, ShortStatusTellsReadyBusyAndError) {
    struct Case {
        bool busy;
        uint32_t errorCode;
        char expected;
    };
    for (const Case& c : {Case{false, 0, '0'}, Case{true, 0, '1'}, Case{false, 4, '2'}}) {
        SimulatedCardPrinter printer;
        printer.SetBusy(c.busy);
        printer.SetError(c.errorCode, 0);
        Connection status(printer.Address(), 9120);

        ASSERT_TRUE(status.Send(kGps));
        const std::string reply = status.ReceiveReply();

        ASSERT_EQ(reply.size(), 6u) << c.expected;
        EXPECT_EQ(reply.substr(1, 3), "GPS");
        EXPECT_EQ(reply[4], c.expected);
        EXPECT_EQ(reply[5], '\x03');
    }
}

TEST(SimulatedCardPrinter, FullStatusReadsIntoTheMonitorsRecord) {
    SimulatedCardPrinter printer;
    printer.SetError(1234, 56);
    printer.SetStatusField(testing_support::status_field::kModelName, "SIM TEST");
    printer.SetStatusField(testing_support::status_field::kDensity, "3x4100");
    printer.SetStatusField(33, "1");
    printer.SetStatusField(38, "1");
    Connection status(printer.Address(), 9120);

    ASSERT_TRUE(status.Send(std::string(8, '\x05') + kInf));
    const std::string reply = status.ReceiveReply();

    card_frame::BaltremStatusRecord record{};
    unsigned fields = 0;
    ASSERT_TRUE(card_frame::ReadStatusReply(reply, record,
                                            [&](unsigned, std::string_view, auto&) { ++fields; }));
    EXPECT_EQ(fields, 40u);
    EXPECT_EQ(record.Present, 1u);
    EXPECT_STREQ(record.ModelName, "SIM TEST");
    EXPECT_EQ(record.ErrorCode, 1234u);
    EXPECT_EQ(record.ErrorDetail, 56u);
    EXPECT_EQ(record.Density, 4100u);
    EXPECT_EQ(record.StatusFlags, 2u | 0x04u);
    EXPECT_EQ(printer.StatusRequests(), (std::vector<std::string>{"REQ,INF,"}));
}

TEST(SimulatedCardPrinter, ReadsRequestsSplitAndJoinedAndRecordsThoseWithoutReply) {
    SimulatedCardPrinter printer;
    Connection status(printer.Address(), 9120);
    const std::string twoRequests = "\x01,REQ,OKY,\x1C\x03"s + kGps;

    ASSERT_TRUE(status.Send(twoRequests.substr(0, 5)));
    ASSERT_TRUE(status.Send(twoRequests.substr(5)));

    EXPECT_EQ(status.ReceiveReply().substr(1, 4), "GPS0");
    EXPECT_EQ(printer.StatusRequests(), (std::vector<std::string>{"REQ,OKY,", "REQ,GPS,"}));
}

TEST(SimulatedCardPrinter, StatusFaultsAsScripted) {
    SimulatedCardPrinter printer;
    printer.SetReplySegments(3);
    Connection segmented(printer.Address(), 9120);
    ASSERT_TRUE(segmented.Send(kInf));
    EXPECT_TRUE(card_frame::IsStatusReply(segmented.ReceiveReply()));

    printer.SetStatusBehaviour(StatusChannelBehaviour::Silent);
    Connection silent(printer.Address(), 9120);
    ASSERT_TRUE(silent.Send(kGps));
    EXPECT_EQ(silent.ReceiveReply(std::chrono::milliseconds(300)), "");
    EXPECT_FALSE(silent.ClosedByPeer());

    printer.SetStatusBehaviour(StatusChannelBehaviour::DropMidReply);
    Connection dropping(printer.Address(), 9120);
    ASSERT_TRUE(dropping.Send(kGps));
    EXPECT_EQ(dropping.ReceiveReply(), "\x02GP");  // the first half of "\x02GPS0\x03"
    EXPECT_TRUE(dropping.ClosedByPeer());
}

TEST(SimulatedCardPrinter, CountsAJobCompleteOnlyWhenClosedAfterItsLastEtx) {
    struct Case {
        std::string bytes;
        bool complete;
    };
    const Case cases[] = {
        {kJob, true},
        {kJob.substr(0, kJob.size() - 1), false},  // closed before the last ETX
        {kJobHeader + "\x03", false},              // a panel's ETX, not the job's last
    };
    SimulatedCardPrinter printer;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Connection job(printer.Address(), 9100);
        ASSERT_TRUE(job.Send(cases[i].bytes));
        job.Close();
        ASSERT_TRUE(printer.WaitForJobs(i + 1, kGuard));
    }

    const auto jobs = printer.Jobs();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(jobs[i].bytes, cases[i].bytes) << i;
        EXPECT_EQ(jobs[i].end, JobConnectionEnd::Closed) << i;
        EXPECT_EQ(jobs[i].complete, cases[i].complete) << i << ": " << jobs[i].problem;
    }
    EXPECT_EQ(printer.CompleteJobs().size(), 1u);
}

TEST(SimulatedCardPrinter, DropsTheNextJobConnectionOnceAfterTheScriptedBytes) {
    SimulatedCardPrinter printer;
    printer.DropNextJobAfter(70);

    Connection dropped(printer.Address(), 9100);
    ASSERT_TRUE(dropped.Send(kJob.substr(0, 70)));
    ASSERT_TRUE(printer.WaitForJobs(1, kGuard));
    EXPECT_FALSE(dropped.Send(kJob.substr(70)));

    Connection again(printer.Address(), 9100);
    ASSERT_TRUE(again.Send(kJob));
    again.Close();
    ASSERT_TRUE(printer.WaitForJobs(2, kGuard));

    const auto jobs = printer.Jobs();
    EXPECT_EQ(jobs[0].end, JobConnectionEnd::Dropped);
    EXPECT_EQ(jobs[0].bytes, kJob.substr(0, 70));
    EXPECT_FALSE(jobs[0].complete);
    ASSERT_EQ(printer.CompleteJobs().size(), 1u);
    EXPECT_EQ(printer.CompleteJobs()[0].bytes, kJob);
}

TEST(SimulatedCardPrinter, ASilentJobChannelReadsNothingUntilItSpeaksAgain) {
    SimulatedCardPrinter printer;
    printer.SetJobChannelSilent(true);
    Connection job(printer.Address(), 9100);
    ASSERT_TRUE(job.Connected());
    ASSERT_TRUE(job.Send(kJob));
    job.Close();

    EXPECT_FALSE(printer.WaitForJobs(1, std::chrono::milliseconds(300)));

    printer.SetJobChannelSilent(false);
    ASSERT_TRUE(printer.WaitForJobs(1, kGuard));
    EXPECT_TRUE(printer.Jobs()[0].complete);
}

}  // namespace

namespace {

using namespace std::string_literals;
using testing_support::JobConnectionEnd;
using testing_support::SimulatedCardPrinter;

// Over USB and parallel, one stream carries commands and jobs: a write of whole request frames
// between jobs is answered at the next read; job bytes make a job once they read whole.
TEST(SimulatedCardPrinterDevice, AnswersCommandsAndRecordsJobsFromOneStream) {
    SimulatedCardPrinter printer;
    auto usb = printer.UsbInterface();

    ASSERT_TRUE(usb->Write(std::string("\x01,REQ,GPS,\x1C\x03", 12)));
    EXPECT_EQ(usb->Read(64), std::string("\x02GPS0\x03"));
    EXPECT_EQ(usb->Read(64), "");

    const std::string job =
        std::string(64, '\x05') + "\x01,NOC1,KEE,SZK4\x1C\x03\x1C\x00\x05\x1CK:\x03"s;
    ASSERT_TRUE(usb->Write(job.substr(0, 70)));
    EXPECT_TRUE(printer.Jobs().empty());
    ASSERT_TRUE(usb->Write(job.substr(70)));

    ASSERT_EQ(printer.Jobs().size(), 1u);
    EXPECT_TRUE(printer.Jobs()[0].complete) << printer.Jobs()[0].problem;
    EXPECT_EQ(printer.Jobs()[0].end, JobConnectionEnd::Stream);
    EXPECT_EQ(printer.Jobs()[0].bytes, job);
    EXPECT_EQ(printer.StatusRequests(), std::vector<std::string>{"REQ,GPS,"});
}

}  // namespace
