#include "spooler/driver_events.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include <winddiui.h>
#include <windows.h>
#include <winspool.h>

#include "base/clock.h"
#include "base/process_thread.h"
#include "spooler/config_module.h"
#include "spooler/engine_activity.h"
#include "spooler/printer_store.h"

namespace platform::spooler {
namespace {

// An event for a printer.
struct Event {
    std::u16string printer;
    std::function<void()> deliver;
};

// The configuration module's exports.
using DrvPrinterEventFunction = BOOL(WINAPI*)(LPWSTR printerName, INT event, DWORD flags,
                                              LPARAM parameter);
using DrvUpgradePrinterFunction = BOOL(WINAPI*)(DWORD level, LPBYTE upgradeInfo);

// One thread at a time delivers the queued events; it ends when the queue is empty. At exit
// the event being delivered is finished and the others are dropped, as the engine ends with
// its process: an installer waits for them with WaitForSpoolerIdle.
struct EventQueue {
    std::mutex mutex;
    std::deque<Event> events;
    std::optional<std::u16string> beingDelivered;  // the printer of the event
    bool delivering = false;
    bool exiting = false;
    ProcessThread thread;
};

void FinishAtExit();
EventQueue& Events();

// The delivering thread survives a fork in the parent; the child has no thread and does not
// deliver the parent's events a second time.
void RegisterForkHandlers() {
    pthread_atfork([] { Events().mutex.lock(); }, [] { Events().mutex.unlock(); },
                   [] {
                       Events().events.clear();
                       Events().beingDelivered.reset();
                       Events().delivering = false;
                       Events().mutex.unlock();
                   });
}

// Never destroyed; made after the registry's tables, so that FinishAtExit runs before they go.
// The clock is made before, so that its fork handlers run after ours.
EventQueue& Events() {
    static EventQueue* queue = [] {
        ClockWaitMutex();
        std::atexit(FinishAtExit);
        RegisterForkHandlers();
        return new EventQueue;
    }();
    return *queue;
}

void FinishAtExit() {
    ProcessThread thread;
    {
        std::lock_guard lock(Events().mutex);
        Events().exiting = true;
        Events().events.clear();
        thread = std::move(Events().thread);
    }
    thread.Join();
}

void Deliver(EngineWork) {
    for (;;) {
        Event event;
        {
            std::lock_guard lock(Events().mutex);
            Events().beingDelivered.reset();
            if (Events().events.empty()) {
                Events().delivering = false;
                return;
            }
            event = std::move(Events().events.front());
            Events().events.pop_front();
            Events().beingDelivered = event.printer;
        }
        event.deliver();
    }
}

void Queue(Event event) {
    std::lock_guard lock(Events().mutex);
    if (Events().exiting)
        return;
    Events().events.push_back(std::move(event));
    if (Events().delivering)
        return;
    Events().thread.Join();  // a thread that has ended
    Events().delivering = true;
    Events().thread = ProcessThread(Deliver, EngineWork());
}

}  // namespace

void QueuePrinterInitialize(const std::u16string& printerName) {
    Queue({printerName, [printerName] {
               CallConfigModule<DrvPrinterEventFunction>(
                   printerName, "DrvPrinterEvent", [&](DrvPrinterEventFunction event) {
                       std::u16string name = printerName;
                       event(name.data(), PRINTER_EVENT_INITIALIZE, 0, 0);
                   });
           }});
}

void QueueDriverUpgrade(const std::u16string& driverName) {
    for (const std::u16string& printerName : PrintersUsingDriver(driverName)) {
        Queue({printerName, [printerName] {
                   CallConfigModule<DrvUpgradePrinterFunction>(
                       printerName, "DrvUpgradePrinter", [&](DrvUpgradePrinterFunction upgrade) {
                           std::u16string name = printerName;
                           std::u16string oldDirectory = DriverDirectory();
                           DRIVER_UPGRADE_INFO_1 info{name.data(), oldDirectory.data()};
                           upgrade(1, reinterpret_cast<LPBYTE>(&info));
                       });
               }});
    }
}

bool EventsPendingFor(const std::u16string& printerName) {
    const auto same = [&](const std::u16string& printer) {
        return _wcsicmp(printer.c_str(), printerName.c_str()) == 0;
    };
    std::lock_guard lock(Events().mutex);
    if (!Events().delivering)
        Events().thread.Join();  // a thread that has ended
    return (Events().beingDelivered && same(*Events().beingDelivered)) ||
           std::any_of(Events().events.begin(), Events().events.end(),
                       [&](const Event& event) { return same(event.printer); });
}

}  // namespace platform::spooler
