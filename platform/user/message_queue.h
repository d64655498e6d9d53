// The message queue of each thread that uses windows: posted and input messages, messages
// sent from other threads, the quit request, timers and the thread's input state. Queue state
// is guarded by the clock's mutex, so that waits for messages run on the layer's clock.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include <windows.h>

namespace platform::user {

// A message sent from another thread, answered by the receiving thread.
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
    bool failed = false;  // the receiver went away before answering
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    ULONGLONG due;
};

struct ThreadQueue {
    DWORD threadId = 0;
    bool alive = true;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::optional<int> quitCode;
    bool paintHint = false;  // a window of the thread may need painting
    std::deque<Timer> timers;
    // Input state of the thread.
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    DWORD lastTime = 0;
    POINT lastPoint{};
    int sendDepth = 0;  // messages from other threads being answered
};

// The queue of the calling thread, made on first use.
ThreadQueue& CurrentQueue();
// The queue of another thread; null when that thread has none.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId);

// Adds a message at the end (or the front) of a thread's queue and wakes it; false when the
// thread has none.
bool PostToThread(DWORD threadId, const MSG& msg, bool atFront = false);
// Wakes a thread to look for paint messages.
void HintPaint(DWORD threadId);
// Sends a message to a window of another thread and waits for the answer, answering messages
// sent to this thread meanwhile. Nothing when the receiver is gone.
std::optional<LRESULT> SendToThread(DWORD threadId, HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam);
// Answers every message sent to this thread from other threads.
void AnswerIncomingSends();
// Drops a destroyed window's posted messages and timers, and fails what is sent to it.
void ForgetWindowMessages(HWND hwnd);

}  // namespace platform::user
