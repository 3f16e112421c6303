#include "ServerMSerial.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ServerSerial.h"
#include "platform/Prompter.h"

CServerMSerial::CServerMSerial() : CMSerial(std::make_unique<CServerSerial>()) {}

CServerSerial& CServerMSerial::Server()
{
    return static_cast<CServerSerial&>(Line());
}

int CServerMSerial::Init(const structMSerialInfo* settings)
{
    if (!settings) return 0;
    Close();
    SetConfig(settings);
    structSerialInfo line = LineSettings(*settings);
    return Server().Init(&line);
}

int CServerMSerial::Open()
{
    return Server().IsOpen();
}

size_t CServerMSerial::Write(const uint8_t* bytes, size_t count)
{
    size_t sent = Server().Write(bytes, count);
    if (sent == count) return sent;
    int error = errno;
    char text[160];
    std::snprintf(text, sizeof text, "SOCKET Modbus发送错误了！！应发送%zu，实际发送出%zu，错误码为%d", count, sent, error);
    platform::g_fPrompter().Message(text, platform::EnumPromptIcon::Error);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    return 0;
}
