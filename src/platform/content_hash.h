#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

/// A 64-bit hash of bytes, for keys made of content and for checksums of cached data. Not
/// for security: a file someone crafts can collide, which costs a wrong picture at most.
class Content_hash final {
public:
    Content_hash& add(const void* data, std::size_t size);
    Content_hash& add(std::string_view text) {
        add_number(text.size());
        return add(text.data(), text.size());
    }
    /// Numbers by their bytes: a float's exact bits, so 1 % apart is another key.
    template <class Number>
    Content_hash& add_number(Number value) {
        return add(&value, sizeof value);
    }
    std::uint64_t value() const;

private:
    std::uint64_t state_ = 0x9e3779b97f4a7c15ull;
    std::uint64_t length_ = 0;
};

}  // namespace platform
