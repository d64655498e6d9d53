#include "user/window_subclass.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace platform::user {
namespace {

struct Link {
    SubclassProc proc;
    UINT_PTR id;
    DWORD_PTR data;
};

struct Chain {
    WNDPROC original = nullptr;
    std::vector<Link> links;  // the last added runs first
};

std::mutex& ChainsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<HWND, Chain>& Chains() {
    static auto* chains = new std::map<HWND, Chain>;
    return *chains;
}

// Where the message being passed along stands in its window's chain, per thread.
struct Position {
    HWND hwnd;
    size_t next;
};
thread_local std::vector<Position> positions;

LRESULT CallFrom(HWND hwnd, size_t index, UINT message, WPARAM wParam, LPARAM lParam) {
    Link link{};
    WNDPROC original = nullptr;
    {
        std::lock_guard lock(ChainsMutex());
        const auto found = Chains().find(hwnd);
        if (found == Chains().end())
            return DefWindowProcW(hwnd, message, wParam, lParam);
        const std::vector<Link>& links = found->second.links;
        original = found->second.original;
        if (index < links.size())
            link = links[links.size() - 1 - index];
    }
    if (!link.proc)
        return CallWindowProcW(original, hwnd, message, wParam, lParam);
    positions.push_back({hwnd, index + 1});
    const LRESULT result = link.proc(hwnd, message, wParam, lParam, link.id, link.data);
    positions.pop_back();
    return result;
}

LRESULT CALLBACK ChainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallFrom(hwnd, 0, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        std::lock_guard lock(ChainsMutex());
        Chains().erase(hwnd);
    }
    return result;
}

}  // namespace

bool AddSubclass(HWND hwnd, SubclassProc proc, UINT_PTR id, DWORD_PTR data) {
    if (!IsWindow(hwnd))
        return false;
    std::lock_guard lock(ChainsMutex());
    Chain& chain = Chains()[hwnd];
    if (!chain.original) {
        chain.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChainProc)));
        if (!chain.original) {
            Chains().erase(hwnd);
            return false;
        }
    }
    for (Link& link : chain.links) {
        if (link.proc == proc && link.id == id) {
            link.data = data;
            return true;
        }
    }
    chain.links.push_back({proc, id, data});
    return true;
}

void RemoveSubclass(HWND hwnd, SubclassProc proc, UINT_PTR id) {
    std::lock_guard lock(ChainsMutex());
    const auto found = Chains().find(hwnd);
    if (found == Chains().end())
        return;
    std::erase_if(found->second.links,
                  [&](const Link& link) { return link.proc == proc && link.id == id; });
}

LRESULT NextSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto at = std::find_if(positions.rbegin(), positions.rend(),
                                 [&](const Position& p) { return p.hwnd == hwnd; });
    const size_t next = at == positions.rend() ? 0 : at->next;
    return CallFrom(hwnd, next, message, wParam, lParam);
}

}  // namespace platform::user
