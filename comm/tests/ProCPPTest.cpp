// Frame-protocol exchanges against the FakePLC peer, over a pty and over
// loopback TCP. Failure cases use short poll budgets; nothing here measures time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../../platform/tests/TestTempDir.h"
#include "FakePLC.h"
#include "comm/ProCPP.h"
#include "platform/Registry.h"
#include "platform/tests/LastOf.h"

namespace {

using fakeplc::CFakePLC;
using fakeplc::CFakePLCResponder;
using fakeplc::structFakeFrame;

// Selects the medium a parameterised test runs over; SetUp turns it into a pseudo-terminal or a
// loopback TCP connection.
enum class EnumLine { Pty, Tcp };

// Gives each test a new CProCPP already connected to a new fake PLC. A test scripts the PLC with a
// handler or a responder, runs ExecCommand, then checks three things: the result code, the frames
// kept in the buffer, and the frames the PLC received.
class Exchange : public ::testing::TestWithParam<EnumLine> {
protected:
    // The fake peer has to exist before the link is opened, because its slave path or port number
    // is what the protocol connects to. The ASSERT lines stop the set-up at the first failure, so
    // no later step uses a null peer.
    void SetUp() override
    {
        protocol = std::make_unique<CProCPP>(&buffer);
        structSerialInfo s;
        s.nBaudRate = 115200;
        if (GetParam() == EnumLine::Pty) {
            plc = CFakePLC::OnPty();
            ASSERT_TRUE(plc);
            protocol->GetSerial()->SetDeviceName(plc->SlavePath());
        } else {
            plc = CFakePLC::ListenTcp();
            ASSERT_TRUE(plc);
            // The TCP client gets its port from a registry, so the test supplies one kept in a
            // temporary directory with the fake PLC's port in it.
            registry = std::make_unique<platform::CRegistry>(dir.File("registry.txt"));
            registry->SetDWORD("Software\\Halvex", "SocketPort", plc->Port());
            protocol->SetInterface(INTERFACE_TCP_CLIENT);
            protocol->GetClient()->SetRegistry(registry.get());
        }
        ASSERT_EQ(protocol->OpenWith(&s), 1);
    }
    // Closes the link while the fake PLC and the registry still exist; the members are destroyed
    // after this returns.
    void TearDown() override
    {
        if (protocol) protocol->CloseCurrent();
    }
    // Cuts each wait to 40 polls of 2 ms, about 80 ms, so that tests which run through all repeats
    // still end quickly. Call it before ExecCommand. Tests in which the PLC answers properly
    // mostly keep the default timings.
    void shortWaits()
    {
        structFrameTimings t;
        t.nPollMs = 2;
        t.nRequestDelayMs = 0;
        t.nControlPolls = 40;
        t.nLongControlPolls = 40;
        t.nReplyPolls = 40;
        protocol->SetTimings(t);
    }
    // A request carries SEQ 255 when it stands alone and SEQ 0 when numbered frames follow.
    // Testing the number as well as the command keeps numbered data frames, which repeat the
    // request's command, from counting as requests.
    static bool isRequest(const structFakeFrame& f, uint8_t cmd) { return f.nCmd == cmd && (f.nSeq == 255 || f.nSeq == 0); }
    // The (cmd, seq) pairs of what the PC sent.
    std::vector<std::pair<int, int>> sent() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : plc->Received()) out.emplace_back(f.nCmd, f.nSeq);
        return out;
    }

    // Members are destroyed in reverse order, so the protocol goes first, before the buffer and
    // the registry it was given pointers to, and the registry goes before the directory that holds
    // its file. Keep this order when adding members.
    CTestTempDir dir;
    std::unique_ptr<platform::CRegistry> registry;
    std::unique_ptr<CFakePLC> plc;
    CProCPPBuffer buffer;
    std::unique_ptr<CProCPP> protocol;
};

using P = std::pair<int, int>;

// 1000 bytes split into four frames of 240 and one of 40, numbered 1 to 5. With the request, the
// closing frame numbered 6 and the acknowledgement of the status, that makes eight frames.
TEST_P(Exchange, DownloadOf1000Bytes)
{
    CFakePLCResponder responder;
    CFakePLCResponder::structCommand download;
    download.bReceivesData = true;
    responder.Define(0x5D, download);
    responder.Attach(*plc);
    std::vector<uint8_t> data(1000);
    // The pattern repeats after 256 bytes, not after 240, so the data frames differ: the first
    // starts with 7, the second with 23. A swapped or repeated frame would therefore show in the
    // comparison of the received data.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);

    ASSERT_EQ(protocol->ExecCommand(0x5D, data.data(), data.size(), 3, true), 1);
    ASSERT_TRUE(plc->WaitForFrames(8));
    auto frames = plc->Received();
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0].nCmd, 0x5D);
    EXPECT_EQ(frames[0].nSeq, 0);
    EXPECT_EQ(frames[0].nLen, 0);
    const uint8_t lengths[5] = {240, 240, 240, 240, 40};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(frames[1 + n].nCmd, 0x5D);
        EXPECT_EQ(frames[1 + n].nSeq, n + 1);
        EXPECT_EQ(frames[1 + n].nLen, lengths[n]);
        EXPECT_TRUE(frames[1 + n].bCrcOk);
    }
    EXPECT_EQ(P(frames[6].nCmd, frames[6].nSeq), P(5, 6)); // closing frame
    EXPECT_EQ(frames[7].nCmd, 6);                          // the status 51 acknowledged
    EXPECT_EQ(responder.ReceivedData(0x5D), data);
}

// A request frame of 247 bytes takes a second on a 2400-baud line, far
// longer than the wait for its acknowledgement: that wait begins once the
// frame has left the line, so the first sending is answered and the PLC
// gets the request once.
class SerialExchange : public Exchange {}; // a socket has no line time

TEST_P(SerialExchange, AFrameLongerOnASlowLineThanTheAnswerWaitIsSentOnce)
{
    // The baud rate is passed in when the port is opened, so the link from SetUp is closed and
    // opened again at 2400.
    protocol->CloseCurrent();
    structSerialInfo slow;
    slow.nBaudRate = 2400;
    ASSERT_EQ(protocol->OpenWith(&slow), 1);
    structFrameTimings t;
    t.nPollMs = 2;
    t.nRequestDelayMs = 0;
    t.nControlPolls = t.nLongControlPolls = t.nReplyPolls = 150; // some 300 ms
    protocol->SetTimings(t);
    // A pseudo-terminal does not slow bytes down to its baud rate by itself, so the fake PLC is
    // told to pace them. Without this the frame would arrive at once and the test would prove
    // nothing.
    plc->SetPacing(2400);
    CFakePLCResponder responder;
    responder.Define(0x74, {});
    responder.Attach(*plc);
    std::vector<uint8_t> data(240, 0xA5);

    EXPECT_EQ(protocol->ExecCommand(0x74, data.data(), data.size(), 2, true), 1);
    ASSERT_TRUE(plc->WaitForFrames(2));
    // A wait that began at the write would run out after some 300 ms, long before the frame is
    // through, and a second {0x74, 255} would appear here.
    EXPECT_EQ(sent(), (std::vector<P>{{0x74, 255}, {6, 255}}));
    EXPECT_EQ(responder.ReceivedData(0x74), data);
}

// The PLC takes every frame of a download and then refuses the whole: its
// error status after the closing frame carries SEQ 255. That is its answer,
// not a damaged frame: the exchange ends at once with the refusal.
TEST_P(Exchange, ADownloadRefusedAfterItsClosingFrameEndsWithTheRefusal)
{
    shortWaits();
    // Every frame is acknowledged under its own number, so the download runs to its end. 300 bytes
    // make data frames of 240 and 60, hence the closing frame is number 3, and the refusal 52
    // follows its acknowledgement.
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        p.SendControl(6, f.nSeq);
        if (f.nCmd == 5) p.SendControl(52, 255);
    });
    std::vector<uint8_t> data(300, 0x5A);
    EXPECT_EQ(protocol->ExecCommand(0x5D, data.data(), data.size(), 3, true), -15);
    ASSERT_TRUE(plc->WaitForFrames(5));
    // Request, two data frames, the closing frame, the status acknowledged: no NAK, no CAN.
    EXPECT_EQ(sent(), (std::vector<P>{{0x5D, 0}, {0x5D, 1}, {0x5D, 2}, {5, 3}, {6, 255}}));
}

// Each part is acknowledged under its own number, 1 to 3, and the acknowledgement numbered 4
// answers the closing status. The parts have different contents, so the buffer check also proves
// their order.
TEST_P(Exchange, UploadCollectsNumberedFramesInOrder)
{
    CFakePLCResponder responder;
    std::vector<std::vector<uint8_t>> parts = {std::vector<uint8_t>(240, 1), std::vector<uint8_t>(240, 2), {3, 3, 3}};
    responder.Define(0x63, {.replies = parts});
    responder.Attach(*plc);
    ASSERT_EQ(protocol->ExecCommand(0x63, nullptr, 0, 3, true), 1);
    ASSERT_EQ(buffer.ReceivedCount(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(buffer.ReceivedFrames()[i].data, parts[i]);
    ASSERT_TRUE(plc->WaitForFrames(5));
    EXPECT_EQ(sent(), (std::vector<P>{{0x63, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}}));
}

// With no handler set the PLC stays silent. The request goes out once and is repeated three times,
// each after a full wait, before the cancel (24) and the result -7.
TEST_P(Exchange, NeverAnsweredGivesFourSendingsThenCancel)
{
    shortWaits();
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -7);
    ASSERT_TRUE(plc->WaitForFrames(5));
    EXPECT_EQ(sent(), (std::vector<P>{{0x74, 255}, {0x74, 255}, {0x74, 255}, {0x74, 255}, {24, 255}}));
}

// A NAK is an answer, so the request is repeated without waiting for silence to run out. After the
// fourth NAK the exchange ends with its own code and no cancel, unlike the silent case.
TEST_P(Exchange, AlwaysNakGivesMinus13WithoutCancel)
{
    shortWaits();
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x74) p.SendControl(21, f.nSeq);
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -13);
    ASSERT_TRUE(plc->WaitForFrames(4));
    EXPECT_EQ(sent(), (std::vector<P>(4, {0x74, 255})));
}

// Once acknowledged, the request is not sent again. The missing reply is asked for with a NAK (21)
// naming frame 1, three times, and then the exchange is cancelled.
TEST_P(Exchange, AckThenSilenceGivesThreeNaksThenCancel)
{
    shortWaits();
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x74) p.SendControl(6, f.nSeq);
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -7);
    ASSERT_TRUE(plc->WaitForFrames(5));
    EXPECT_EQ(sent(), (std::vector<P>{{0x74, 255}, {21, 1}, {21, 1}, {21, 1}, {24, 255}}));
}

TEST_P(Exchange, FourBadCrcRepliesGiveCancel)
{
    shortWaits();
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x74) p.SendControl(6, f.nSeq);
        // The last argument damages the CRC. The request and each of the three NAKs draw one bad
        // reply, four in all; the fourth is met with the cancel instead of another NAK, and none
        // reaches the buffer.
        if (f.nCmd == 0x74 || f.nCmd == 21) p.SendFrame(0x74, 255, {1, 2, 3, 4}, true);
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -7);
    ASSERT_TRUE(plc->WaitForFrames(5));
    EXPECT_EQ(sent(), (std::vector<P>{{0x74, 255}, {21, 1}, {21, 1}, {21, 1}, {24, 255}}));
    EXPECT_EQ(buffer.ReceivedCount(), 0u);
}

// An acknowledgement with a bad CRC does not count as one, so the reply phase is never reached.
// The result -6 tells this apart from the -7 of a PLC that says nothing.
TEST_P(Exchange, BadCrcAcksGiveCancelAfterFourSendings)
{
    shortWaits();
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x74) p.SendFrame(6, f.nSeq, {}, true);
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -6);
    ASSERT_TRUE(plc->WaitForFrames(5));
    EXPECT_EQ(g_fLastOf(sent()), P(24, 255));
}

// The request went out with SEQ 255, so a status numbered 7 does not belong to it and is not taken
// as a refusal. The request is repeated up to four sendings, then cancelled with -3.
TEST_P(Exchange, ErrorStatusWithOtherSeqIsResentThenCancelled)
{
    shortWaits();
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x74) p.SendControl(52, 7);
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -3);
    ASSERT_TRUE(plc->WaitForFrames(5));
    EXPECT_EQ(sent(), (std::vector<P>{{0x74, 255}, {0x74, 255}, {0x74, 255}, {0x74, 255}, {24, 255}}));
}

// The counterpart of the case above: the status carries the request's own number, 255, and is
// accepted as the PLC's refusal. There is no repeat, no acknowledgement and no cancel.
TEST_P(Exchange, ErrorStatusWithRequestSeqEndsAtOnce)
{
    shortWaits();
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x74) p.SendControl(52, 255);
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -15);
    EXPECT_EQ(sent(), (std::vector<P>{{0x74, 255}}));
}

TEST_P(Exchange, DiscardFrameIsAcknowledgedAndDropped)
{
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x54) {
            p.SendControl(6, 255);
            p.SendFrame(255, 255, {9, 9, 9});
        } else if (f.nCmd == 6 && p.ReceivedCount() == 2) {
            p.SendControl(51, 255);
        }
    });
    EXPECT_EQ(protocol->ExecCommand(0x54, nullptr, 0, 1, true), 1);
    EXPECT_EQ(buffer.ReceivedCount(), 0u);
    ASSERT_TRUE(plc->WaitForFrames(3));
    EXPECT_EQ(sent(), (std::vector<P>{{0x54, 255}, {6, 255}, {6, 255}}));
}

// Both replies leave in a single send and both are valid. The first one completes the exchange and
// the second is dropped, neither appended to the first nor stored as another frame.
TEST_P(Exchange, TwoFramesInOneReadKeepTheFirst)
{
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd != 0x74) return;
        p.SendControl(6, 255);
        auto both = fakeplc::MakeFrame(0x74, 255, {1, 2, 3});
        auto second = fakeplc::MakeFrame(0x74, 255, {4, 5, 6, 7});
        both.insert(both.end(), second.begin(), second.end());
        p.Send(both);
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), 1);
    ASSERT_EQ(buffer.ReceivedCount(), 1u);
    EXPECT_EQ(buffer.ReceivedFrames()[0].data, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_P(Exchange, TruncatedAndMisnumberedFramesAreRefusedWithNak)
{
    shortWaits();
    // The first reply is cut short, the second carries the wrong number;
    // the third is right. Each refusal is a NAK naming frame 1.
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        // The count serves as the step number: the request is 1, the first NAK 2 and the second
        // NAK 3. The cut frame loses its last 2 bytes, so 9 of its 11 arrive. The good frame is
        // acknowledged as 1 and the closing frame as 2.
        size_t n = p.ReceivedCount();
        if (f.nCmd == 0x63 && f.nSeq == 0) {
            p.SendControl(6, 0);
            auto cut = fakeplc::MakeFrame(0x63, 1, {1, 2, 3, 4});
            cut.resize(cut.size() - 2);
            p.Send(cut);
        } else if (f.nCmd == 21 && n == 2) {
            p.SendFrame(0x63, 2, {1, 2, 3, 4});
        } else if (f.nCmd == 21 && n == 3) {
            p.SendFrame(0x63, 1, {1, 2, 3, 4});
        } else if (f.nCmd == 6) {
            p.SendControl(5, 2);
        }
    });
    EXPECT_EQ(protocol->ExecCommand(0x63, nullptr, 0, 3, true), 1);
    ASSERT_EQ(buffer.ReceivedCount(), 1u);
    EXPECT_EQ(buffer.ReceivedFrames()[0].data, (std::vector<uint8_t>{1, 2, 3, 4}));
    ASSERT_TRUE(plc->WaitForFrames(5));
    EXPECT_EQ(sent(), (std::vector<P>{{0x63, 0}, {21, 1}, {21, 1}, {6, 1}, {6, 2}}));
}

TEST_P(Exchange, StaleBytesArePurgedBeforeTheRequest)
{
    CFakePLCResponder responder;
    responder.Define(0x74, {.replies = {{7, 7}}, .bNoStatus = true});
    ASSERT_TRUE(plc->WaitConnected());
    // This status has the number a lone request uses, so if it were still in the input when 0x74
    // goes out, it would be read as a refusal and give -15.
    plc->SendControl(52, 255); // left over from an earlier exchange
    // Waits until all 7 bytes of the stale frame, the length of a frame without data, are in the
    // input. Sending the request sooner could let the frame arrive after the purge, and the test
    // would then check something else.
    for (int i = 0; i < 1000 && protocol->GetMedium()->BytesWaiting() < 7; ++i) protocol->GetMedium()->WaitForInput(5);
    ASSERT_GE(protocol->GetMedium()->BytesWaiting(), 7u);
    responder.Attach(*plc);
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), 1);
    ASSERT_EQ(buffer.ReceivedCount(), 1u);
    EXPECT_EQ(buffer.ReceivedFrames()[0].data, (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(plc->Received().front().nCmd, 0x74);
}

// A PLC that froze in the middle of a read and thaws while the next request
// is out: what it still owed the read given up on comes first, where the new
// request's acknowledgement belongs, and only then its answer to the new one.
// That rest is dropped and the request goes again once the line is quiet: the
// new exchange gets its own answer, neither the old one nor a failure.
TEST_P(Exchange, WhatAThawedPLCStillOwedAGivenUpExchangeIsNeitherTheNextOnesAnswerNorItsFailure)
{
    shortWaits();
    // The leftover frames bear the numbers 1 and 2, just what the new exchange expects for its
    // data and its closing status. The command 0x63 and the bytes 0xAA, against 0xBB, are what
    // tell them from the right answer.
    std::vector<uint8_t> dataAndStatus = fakeplc::MakeFrame(0x63, 1, {0xAA, 0xAA});
    const std::vector<uint8_t> status = fakeplc::MakeFrame(5, 2);
    dataAndStatus.insert(dataAndStatus.end(), status.begin(), status.end());
    const struct {
        const char* name;
        std::vector<uint8_t> rest;
    } cases[] = {
        {"its data and its status", dataAndStatus},
        {"its status", status},
        {"the tail of a frame", {0xAA, 0x5C, 0x04}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plc->SetHandler([rest = c.rest](CFakePLC& p, const structFakeFrame& f) {
            if (isRequest(f, 0x63)) {
                p.SendControl(6, 0); // and then it froze
                return;
            }
            if (!isRequest(f, 0x64)) {
                if (f.nCmd == 6 && f.nSeq == 1) p.SendControl(5, 2);
                return;
            }
            const auto log = p.Received();
            const auto asked = std::count_if(log.begin(), log.end(), [](const auto& g) { return isRequest(g, 0x64); });
            // Four sendings are the normal limit, so the thaw falls on the last of them. The
            // leftover goes out once, ahead of the PLC's real answer; a further request then gets
            // that answer alone.
            if (asked < 4) return; // still frozen
            if (asked == 4) p.Send(rest);
            p.SendControl(6, 0);
            p.SendFrame(0x64, 1, {0xBB});
        });
        // The handler counts requests from this log, so it must start empty for each case.
        // Otherwise the second case would begin past four and the freeze would not be played.
        plc->ClearLog();
        EXPECT_EQ(protocol->ExecCommand(0x63, nullptr, 0, 3, true), -7);
        EXPECT_EQ(protocol->ExecCommand(0x64, nullptr, 0, 3, true), 1);
        ASSERT_EQ(buffer.ReceivedCount(), 1u);
        EXPECT_EQ(buffer.ReceivedFrames()[0].data, std::vector<uint8_t>{0xBB});
    }
}

// 70000 bytes would take 292 numbered frames, and 241 is one byte more than a single frame holds.
// Both are refused with -10 before anything is written, which the zero count at the end confirms.
TEST_P(Exchange, OversizedDataIsRefusedBeforeSending)
{
    std::vector<uint8_t> big(70000, 1);
    EXPECT_EQ(protocol->ExecCommand(0x5D, big.data(), big.size(), 3, true), -10);
    EXPECT_EQ(protocol->ExecCommand(0x74, big.data(), 241, 2, true), -10);
    EXPECT_EQ(plc->ReceivedCount(), 0u);
}

TEST_P(Exchange, ClosedLinkGivesMinus9)
{
    protocol->CloseCurrent();
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -9);
    EXPECT_EQ(protocol->CheckLink(), -9);
}

// IdleClose returns true for both media but closes only the serial one. The TCP link must still
// pass CheckLink without being reopened.
TEST_P(Exchange, IdleCloseEndsOnlyASerialLink)
{
    EXPECT_TRUE(protocol->IdleClose());
    if (GetParam() == EnumLine::Pty) {
        EXPECT_EQ(protocol->CheckLink(), -9);
        EXPECT_EQ(protocol->OpenCurrent(), 1); // reopened with the settings it holds
    }
    EXPECT_EQ(protocol->CheckLink(), 1);
}

// The old medium is closed even when the new number is invalid, and its object stays usable, so
// the pointer taken before the change may still be read. Selecting the server does not open it,
// hence the -9 at the end.
TEST_P(Exchange, ChangingTheInterfaceClosesTheOldMedium)
{
    CSerial* before = protocol->GetMedium();
    protocol->SetInterface(7); // no such interface: the old medium stays selected, closed
    EXPECT_EQ(protocol->GetMedium(), before);
    EXPECT_EQ(before->IsOpen(), 0);
    protocol->SetInterface(INTERFACE_TCP_SERVER);
    EXPECT_EQ(protocol->GetMedium(), protocol->GetServer());
    EXPECT_EQ(protocol->GetInterface(), INTERFACE_TCP_SERVER);
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -9);
}

// Deriving from Exchange reuses the fixture but not its tests, so just the tests written for
// SerialExchange run here.
INSTANTIATE_TEST_SUITE_P(Lines, SerialExchange, ::testing::Values(EnumLine::Pty),
                         [](const auto&) { return "Pty"; });
INSTANTIATE_TEST_SUITE_P(Lines, Exchange, ::testing::Values(EnumLine::Pty, EnumLine::Tcp),
                         [](const auto& info) { return info.param == EnumLine::Pty ? "Pty" : "Tcp"; });

// A suite of its own for what needs a real connection that the peer can close.
class TcpExchange : public Exchange {};

// The lost connection is reported as -9 instead of being treated as silence, which would end in
// repeats and -7. The link is closed by then, so the second call fails before writing and the
// PLC's count stays at 1.
TEST_P(TcpExchange, PeerClosingMidExchangeGivesMinus9AtOnce)
{
    plc->SetHandler([](CFakePLC& p, const structFakeFrame& f) {
        if (f.nCmd == 0x74) p.CloseLink();
    });
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -9);
    EXPECT_EQ(protocol->GetMedium()->IsOpen(), 0);
    EXPECT_EQ(protocol->ExecCommand(0x74, nullptr, 0, 2, true), -9);
    EXPECT_EQ(plc->ReceivedCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, TcpExchange, ::testing::Values(EnumLine::Tcp),
                         [](const auto&) { return "Tcp"; });

} // namespace
