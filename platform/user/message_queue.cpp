#include "user/message_queue.h"

#include <algorithm>
#include <map>

#include "base/clock.h"
#include "user/window.h"

namespace platform::user {
namespace {

std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
    static std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    return queues;
}

// Ends the thread's queue with the thread: what was sent to it fails.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueOwner() {
        if (!queue)
            return;
        std::lock_guard lock(ClockWaitMutex());
        queue->alive = false;
        for (auto& sent : queue->incoming) {
            sent->failed = true;
            sent->done = true;
        }
        queue->incoming.clear();
        Queues().erase(queue->threadId);
        NotifyClockWaiters();
    }
};

thread_local QueueOwner currentQueue;

LRESULT Answer(const SentMessage& sent) {
    return SendMessageW(sent.hwnd, sent.message, sent.wParam, sent.lParam);
}

}  // namespace

ThreadQueue& CurrentQueue() {
    if (!currentQueue.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        queue->threadId = GetCurrentThreadId();
        std::lock_guard lock(ClockWaitMutex());
        Queues()[queue->threadId] = queue;
        currentQueue.queue = std::move(queue);
    }
    return *currentQueue.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
    std::lock_guard lock(ClockWaitMutex());
    const auto found = Queues().find(threadId);
    return found == Queues().end() ? nullptr : found->second;
}

bool PostToThread(DWORD threadId, const MSG& msg, bool atFront) {
    std::lock_guard lock(ClockWaitMutex());
    const auto found = Queues().find(threadId);
    if (found == Queues().end())
        return false;
    if (atFront)
        found->second->posted.push_front(msg);
    else
        found->second->posted.push_back(msg);
    NotifyClockWaiters();
    return true;
}

void HintPaint(DWORD threadId) {
    std::lock_guard lock(ClockWaitMutex());
    const auto found = Queues().find(threadId);
    if (found == Queues().end())
        return;
    found->second->paintHint = true;
    NotifyClockWaiters();
}

std::optional<LRESULT> SendToThread(DWORD threadId, HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
    ThreadQueue& own = CurrentQueue();
    auto sent = std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam});
    {
        std::lock_guard lock(ClockWaitMutex());
        const auto found = Queues().find(threadId);
        if (found == Queues().end() || !found->second->alive)
            return std::nullopt;
        found->second->incoming.push_back(sent);
        NotifyClockWaiters();
    }
    for (;;) {
        {
            std::unique_lock lock(ClockWaitMutex());
            WaitOnClock(lock, INFINITE, [&] { return sent->done || !own.incoming.empty(); });
            if (sent->done) {
                if (sent->failed)
                    return std::nullopt;
                return sent->result;
            }
        }
        AnswerIncomingSends();
    }
}

void AnswerIncomingSends() {
    ThreadQueue& own = CurrentQueue();
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(ClockWaitMutex());
            if (own.incoming.empty())
                return;
            sent = own.incoming.front();
            own.incoming.pop_front();
            ++own.sendDepth;
        }
        const LRESULT result = Answer(*sent);
        std::lock_guard lock(ClockWaitMutex());
        --own.sendDepth;
        sent->result = result;
        sent->done = true;
        NotifyClockWaiters();
    }
}

void ForgetWindowMessages(HWND hwnd) {
    std::lock_guard lock(ClockWaitMutex());
    for (auto& [threadId, queue] : Queues()) {
        std::erase_if(queue->posted, [&](const MSG& msg) { return msg.hwnd == hwnd; });
        std::erase_if(queue->timers, [&](const Timer& timer) { return timer.hwnd == hwnd; });
        std::erase_if(queue->incoming, [&](const std::shared_ptr<SentMessage>& sent) {
            if (sent->hwnd != hwnd)
                return false;
            sent->failed = true;
            sent->done = true;
            return true;
        });
        if (queue->focus == hwnd)
            queue->focus = nullptr;
        if (queue->active == hwnd)
            queue->active = nullptr;
        if (queue->capture == hwnd)
            queue->capture = nullptr;
    }
    NotifyClockWaiters();
}

}  // namespace platform::user
