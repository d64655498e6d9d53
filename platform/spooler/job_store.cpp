#include "spooler/job_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "registry/registry_store.h"

namespace platform::spooler {
namespace {

using Kind = RegistryTransaction::Kind;

constexpr std::u16string_view kPrintPath[] = {u"SYSTEM", u"CurrentControlSet", u"Control",
                                              u"Print"};
constexpr char16_t kNextJobId[] = u"NextJobId";

const std::pair<const char16_t*, std::u16string JobRecord::*> kTexts[] = {
    {u"Document", &JobRecord::document},     {u"Datatype", &JobRecord::datatype},
    {u"OutputFile", &JobRecord::outputFile}, {u"StatusText", &JobRecord::statusText},
    {u"NotifyName", &JobRecord::notifyName}, {u"Parameters", &JobRecord::parameters},
    {u"UserName", &JobRecord::userName},     {u"MachineName", &JobRecord::machineName}};

const std::pair<const char16_t*, DWORD JobRecord::*> kNumbers[] = {
    {u"Owner", &JobRecord::ownerUid},        {u"Status", &JobRecord::status},
    {u"Priority", &JobRecord::priority},     {u"Order", &JobRecord::order},
    {u"TotalPages", &JobRecord::totalPages}, {u"PagesPrinted", &JobRecord::pagesPrinted},
    {u"Restarts", &JobRecord::restarts},     {u"Failure", &JobRecord::failure}};

const std::pair<const char16_t*, ULONGLONG JobRecord::*> kLargeNumbers[] = {
    {u"SpoolSize", &JobRecord::spoolSize}, {u"SpoolStamp", &JobRecord::spoolStamp}};

template <typename Value>
std::span<const BYTE> BytesOf(const Value& value) {
    return {reinterpret_cast<const BYTE*>(&value), sizeof value};
}

// A fixed-size value; nothing when the stored one has another size.
template <typename Value>
std::optional<Value> Fixed(RegistryTransaction& t, RegistryKeyId key, std::u16string_view name) {
    const auto stored = t.FindValue(key, name);
    if (!stored || stored->data.size() != sizeof(Value))
        return std::nullopt;
    Value value{};
    std::memcpy(&value, stored->data.data(), sizeof value);
    return value;
}

std::u16string Text(RegistryTransaction& t, RegistryKeyId key, std::u16string_view name) {
    const auto stored = t.FindValue(key, name);
    if (!stored)
        return {};
    std::u16string text(stored->data.size() / sizeof(char16_t), u'\0');
    std::copy_n(stored->data.begin(), text.size() * sizeof(char16_t),
                reinterpret_cast<BYTE*>(text.data()));
    return text.substr(0, text.find(u'\0'));
}

void SetText(RegistryTransaction& t, RegistryKeyId key, std::u16string_view name,
             const std::u16string& text) {
    t.SetValue(key, name, REG_SZ,
               {reinterpret_cast<const BYTE*>(text.c_str()), (text.size() + 1) * sizeof(char16_t)});
}

std::optional<RegistryKeyId> Walk(RegistryTransaction& t, RegistryKeyId key,
                                  std::span<const std::u16string_view> names, bool create) {
    for (const std::u16string_view name : names) {
        const auto next = t.FindSubkey(key, name);
        if (!next && !create)
            return std::nullopt;
        key = next ? *next : t.CreateSubkey(key, name);
    }
    return key;
}

std::optional<RegistryKeyId> PrintKey(RegistryTransaction& t, bool create) {
    return Walk(t, t.HiveKey(RegistryHive::LocalMachine), kPrintPath, create);
}

// The printer's "Jobs" key; nothing when the printer does not exist.
std::optional<RegistryKeyId> JobsKey(RegistryTransaction& t, std::u16string_view printer,
                                     bool create) {
    const auto print = PrintKey(t, false);
    const std::u16string_view printerPath[] = {u"Printers", printer};
    const auto printerKey = print ? Walk(t, *print, printerPath, false) : std::nullopt;
    if (!printerKey)
        return std::nullopt;
    const std::u16string_view jobs[] = {u"Jobs"};
    return Walk(t, *printerKey, jobs, create);
}

std::u16string KeyName(DWORD id) {
    return Utf8ToUtf16(std::to_string(id));
}

std::optional<DWORD> IdOf(std::u16string_view keyName) {
    if (keyName.empty() || keyName.size() > 10)
        return std::nullopt;
    ULONGLONG id = 0;
    for (const char16_t c : keyName) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        id = id * 10 + (c - u'0');
    }
    if (id == 0 || id > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<DWORD>(id);
}

JobRecord ReadJob(RegistryTransaction& t, RegistryKeyId key, DWORD id) {
    JobRecord job;
    job.id = id;
    for (const auto& [name, member] : kTexts)
        job.*member = Text(t, key, name);
    for (const auto& [name, member] : kNumbers)
        job.*member = Fixed<DWORD>(t, key, name).value_or(0);
    for (const auto& [name, member] : kLargeNumbers)
        job.*member = Fixed<ULONGLONG>(t, key, name).value_or(0);
    job.submitted = Fixed<SYSTEMTIME>(t, key, u"Submitted").value_or(SYSTEMTIME{});
    job.writer.pid = Fixed<DWORD>(t, key, u"WriterPid").value_or(0);
    job.writer.startTime = Fixed<ULONGLONG>(t, key, u"WriterStart").value_or(0);
    if (const auto devmode = t.FindValue(key, u"DevMode"))
        job.devmode = devmode->data;
    return job;
}

void WriteJob(RegistryTransaction& t, RegistryKeyId key, const JobRecord& job) {
    for (const auto& [name, member] : kTexts)
        SetText(t, key, name, job.*member);
    for (const auto& [name, member] : kNumbers)
        t.SetValue(key, name, REG_DWORD, BytesOf(job.*member));
    for (const auto& [name, member] : kLargeNumbers)
        t.SetValue(key, name, REG_QWORD, BytesOf(job.*member));
    t.SetValue(key, u"Submitted", REG_BINARY, BytesOf(job.submitted));
    t.SetValue(key, u"WriterPid", REG_DWORD, BytesOf(job.writer.pid));
    t.SetValue(key, u"WriterStart", REG_QWORD, BytesOf(job.writer.startTime));
    t.SetValue(key, u"DevMode", REG_BINARY, job.devmode);
}

std::vector<JobRecord> ReadJobs(RegistryTransaction& t, RegistryKeyId jobsKey) {
    std::vector<JobRecord> jobs;
    for (DWORD index = 0;; ++index) {
        const auto subkey = t.SubkeyAt(jobsKey, index);
        if (!subkey)
            break;
        const auto id = IdOf(subkey->name);
        if (id && !subkey->damaged)
            jobs.push_back(ReadJob(t, subkey->id, *id));
    }
    std::sort(jobs.begin(), jobs.end(), [](const JobRecord& a, const JobRecord& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    return jobs;
}

// Takes the next id from the machine-wide counter.
DWORD TakeJobId(RegistryTransaction& t) {
    const RegistryKeyId print = *PrintKey(t, true);
    const DWORD id = std::max<DWORD>(Fixed<DWORD>(t, print, kNextJobId).value_or(1), 1);
    const DWORD next = id + 1;
    t.SetValue(print, kNextJobId, REG_DWORD, BytesOf(next));
    return id;
}

// Runs one registry transaction and returns its status.
template <typename Work>
DWORD Transacted(Kind kind, Work work) {
    try {
        RegistryTransaction t(kind);
        const DWORD status = work(t);
        if (status == ERROR_SUCCESS && kind != Kind::Read)
            t.Commit();
        return status;
    } catch (const RegistryError& error) {
        return static_cast<DWORD>(error.status());
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    }
}

}  // namespace

DWORD AddJobRecord(std::u16string_view printer, JobRecord& job) {
    return Transacted(Kind::Write, [&](RegistryTransaction& t) -> DWORD {
        const auto jobs = JobsKey(t, printer, true);
        if (!jobs)
            return ERROR_INVALID_PRINTER_NAME;
        job.id = TakeJobId(t);
        job.order = job.id;
        WriteJob(t, t.CreateSubkey(*jobs, KeyName(job.id)), job);
        return ERROR_SUCCESS;
    });
}

std::optional<JobRecord> LoadJob(std::u16string_view printer, DWORD id) {
    std::optional<JobRecord> job;
    Transacted(Kind::Read, [&](RegistryTransaction& t) -> DWORD {
        const auto jobs = JobsKey(t, printer, false);
        const auto key = jobs ? t.FindSubkey(*jobs, KeyName(id)) : std::nullopt;
        if (key)
            job = ReadJob(t, *key, id);
        return ERROR_SUCCESS;
    });
    return job;
}

std::optional<JobProgress> LoadJobProgress(std::u16string_view printer, DWORD id) {
    std::optional<JobProgress> progress;
    Transacted(Kind::Read, [&](RegistryTransaction& t) -> DWORD {
        const auto jobs = JobsKey(t, printer, false);
        const auto key = jobs ? t.FindSubkey(*jobs, KeyName(id)) : std::nullopt;
        if (key) {
            progress = JobProgress{Fixed<DWORD>(t, *key, u"Status").value_or(0),
                                   Fixed<DWORD>(t, *key, u"Restarts").value_or(0)};
        }
        return ERROR_SUCCESS;
    });
    return progress;
}

std::vector<JobRecord> LoadJobs(std::u16string_view printer) {
    std::vector<JobRecord> jobs;
    Transacted(Kind::Read, [&](RegistryTransaction& t) -> DWORD {
        if (const auto key = JobsKey(t, printer, false))
            jobs = ReadJobs(t, *key);
        return ERROR_SUCCESS;
    });
    return jobs;
}

std::optional<std::set<DWORD>> KnownJobIds() {
    std::set<DWORD> ids;
    const DWORD status = Transacted(Kind::Read, [&](RegistryTransaction& t) -> DWORD {
        const auto print = PrintKey(t, false);
        const auto printers = print ? t.FindSubkey(*print, u"Printers") : std::nullopt;
        for (DWORD index = 0; printers; ++index) {
            const auto printer = t.SubkeyAt(*printers, index);
            if (!printer)
                break;
            const auto jobs = t.FindSubkey(printer->id, u"Jobs");
            for (DWORD job = 0; jobs; ++job) {
                const auto subkey = t.SubkeyAt(*jobs, job);
                if (!subkey)
                    break;
                if (const auto id = IdOf(subkey->name))
                    ids.insert(*id);
            }
        }
        return ERROR_SUCCESS;
    });
    return status == ERROR_SUCCESS ? std::optional(ids) : std::nullopt;
}

DWORD ChangeJob(std::u16string_view printer, DWORD id, const JobChange& change,
                Durability durability) {
    const Kind kind = durability == Durability::Synced ? Kind::Write : Kind::UnsyncedWrite;
    return Transacted(kind, [&](RegistryTransaction& t) -> DWORD {
        const auto jobs = JobsKey(t, printer, false);
        const auto key = jobs ? t.FindSubkey(*jobs, KeyName(id)) : std::nullopt;
        if (!key)
            return ERROR_INVALID_PARAMETER;
        JobRecord job = ReadJob(t, *key, id);
        const DWORD status = change(job);
        if (status == ERROR_SUCCESS)
            WriteJob(t, *key, job);
        return status;
    });
}

Removal MarkJobDeleting(std::u16string_view printer, DWORD id) {
    Removal removal = Removal::Missing;
    Transacted(Kind::Write, [&](RegistryTransaction& t) -> DWORD {
        const auto jobs = JobsKey(t, printer, false);
        const auto key = jobs ? t.FindSubkey(*jobs, KeyName(id)) : std::nullopt;
        if (!key)
            return ERROR_INVALID_PARAMETER;
        JobRecord job = ReadJob(t, *key, id);
        job.status |= JOB_STATUS_DELETING;
        WriteJob(t, *key, job);
        removal = (job.status & JOB_STATUS_PRINTING) ? Removal::BySender : Removal::Now;
        return ERROR_SUCCESS;
    });
    return removal;
}

bool RemoveJobRecord(std::u16string_view printer, DWORD id) {
    return Transacted(Kind::Write, [&](RegistryTransaction& t) -> DWORD {
               const auto jobs = JobsKey(t, printer, false);
               const auto key = jobs ? t.FindSubkey(*jobs, KeyName(id)) : std::nullopt;
               if (!key)
                   return ERROR_INVALID_PARAMETER;
               t.DeleteTree(*key, false);
               return ERROR_SUCCESS;
           }) == ERROR_SUCCESS;
}

DWORD MoveJob(std::u16string_view printer, DWORD id, DWORD position) {
    return Transacted(Kind::Write, [&](RegistryTransaction& t) -> DWORD {
        const auto jobsKey = JobsKey(t, printer, false);
        if (!jobsKey)
            return ERROR_INVALID_PARAMETER;
        std::vector<JobRecord> jobs = ReadJobs(t, *jobsKey);
        const auto moved = std::find_if(jobs.begin(), jobs.end(),
                                        [&](const JobRecord& job) { return job.id == id; });
        if (moved == jobs.end() || position == 0 || position > jobs.size()) {
            return ERROR_INVALID_PARAMETER;
        }
        const JobRecord job = *moved;
        jobs.erase(moved);
        jobs.insert(jobs.begin() + (position - 1), job);
        for (DWORD index = 0; index < jobs.size(); ++index) {
            const DWORD order = index + 1;
            t.SetValue(*t.FindSubkey(*jobsKey, KeyName(jobs[index].id)), u"Order", REG_DWORD,
                       BytesOf(order));
        }
        return ERROR_SUCCESS;
    });
}

}  // namespace platform::spooler
