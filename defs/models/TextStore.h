#pragma once
// The text store of a library that hands out texts of its resources (model
// libraries, the module-picture library): every text handed out is a copy of
// its own, two bytes longer than the resource and zero-filled, so it ends in
// NUL whatever the resource holds. Copies are kept until the library is
// unloaded (the store is a static of the library), never longer.

#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace defs {

class CTextStore {
public:
    const char* Keep(std::string_view bytes)
    {
        auto copy = std::make_unique<char[]>(bytes.size() + 2);   // zero-filled: ends in NUL
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(std::move(copy));
        return m_texts.back().get();
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<char[]>> m_texts;
};

} // namespace defs
