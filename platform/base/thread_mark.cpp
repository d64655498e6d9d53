#include "base/thread_mark.h"

namespace platform {
namespace {

thread_local const void* mark = nullptr;

}  // namespace

const void* ThreadMark() {
    return mark;
}

ScopedThreadMark::ScopedThreadMark(const void* given) : former_(mark) {
    mark = given;
}

ScopedThreadMark::~ScopedThreadMark() {
    mark = former_;
}

}  // namespace platform
