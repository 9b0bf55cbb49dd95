#pragma once
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Ownership of what libxcb hands out: replies and errors are malloc'ed and freed with free(), a
// connection is closed with xcb_disconnect().
namespace horalume::x11 {

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

using ErrorPtr = XcbPtr<xcb_generic_error_t>;

struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};

using ConnectionPtr = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

} // namespace horalume::x11
