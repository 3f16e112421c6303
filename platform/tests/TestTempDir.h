#pragma once
// A temporary folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

class CTestTempDir {
public:
    CTestTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-test-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        m_path = made ? made : "";
    }
    // A folder another process made and removes (null: a temporary one as above).
    explicit CTestTempDir(const char* existing) : CTestTempDir()
    {
        if (!existing) return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        m_path = existing;
        m_bKeep = true;
    }
    ~CTestTempDir()
    {
        std::error_code ec;
        if (!m_path.empty() && !m_bKeep) std::filesystem::remove_all(m_path, ec);
    }
    CTestTempDir(const CTestTempDir&) = delete;
    CTestTempDir& operator=(const CTestTempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    bool m_bKeep = false;
};
