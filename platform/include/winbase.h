// The kernel's services: the last error, memory, time, critical sections, debug output, the
// running process, files, modules and resources.
#pragma once

#include <winerror.h>
#include <winnt.h>

DWORD GetLastError();
void SetLastError(DWORD error);

// Heaps and global memory.
#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
BOOL HeapDestroy(HANDLE heap);
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID memory);
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID memory);
HANDLE GetProcessHeap();

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalFree(HGLOBAL memory);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Time, from one clock that tests can switch to virtual time.
#define INFINITE 0xFFFFFFFFu

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);

// Critical sections: locks that the owning thread may enter again.
struct CRITICAL_SECTION {
    alignas(8) BYTE opaque[40];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

// Kernel objects: events, mutexes and threads, and waits on them. Every wait with a limit is
// measured on the layer's clock. Mutex names beginning "Global\\" are seen by every process and
// user of the root; other names by the processes of the same user.
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define STILL_ACTIVE 259u

#define MUTEX_ALL_ACCESS 0x001F0001u
#define EVENT_ALL_ACCESS 0x001F0003u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

// A stack size is the initial commit, within the default reservation, unless this flag makes
// it the reservation itself.
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID parameter);

// Events are unnamed: a name gives ERROR_NOT_SUPPORTED.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState,
                    LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name);
HANDLE OpenMutexW(DWORD access, BOOL inheritHandle, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);

// Creation flags other than STACK_SIZE_PARAM_IS_A_RESERVATION give ERROR_INVALID_PARAMETER.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE startAddress, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// The session attached to the machine's console; 0xFFFFFFFF when there is none.
DWORD WTSGetActiveConsoleSessionId();

// Debug output: to standard error when the environment variable PLATFORM_DEBUG_OUTPUT is set.
void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);

// The running process. GetCurrentProcess is a pseudo handle that stands for it.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// Files through Windows paths: handles, reads and writes, sizes and positions, with the
// system's sharing rules between the handles of this process.
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// Overlapped I/O is not supported: `overlapped` must be null. Attributes and flags other than
// the attributes are ignored; a template file must be null.
HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                      DWORD method);
BOOL FlushFileBuffers(HANDLE file);
BOOL DeleteFileW(LPCWSTR fileName);
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
// Closes every kind of kernel handle.
BOOL CloseHandle(HANDLE handle);

// The system's own directories, as Windows paths ("C:\Windows\system32"): the characters
// copied, or the size needed when `size` is too small.
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);

// Modules: our shared objects stand for the package's DLLs ("x.dll" is the shared object
// "x.so"). Reference counts, entry-point calls and pinning follow the system's rules.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x1
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x2
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x4

// A generic function pointer; callers cast it to the function's real type.
using FARPROC = void (*)();

// A full or relative Windows path is mapped under the root; a bare name is searched among the
// loaded modules, then in the running program's directory, the system directory and the
// current directory. A name without an extension gets ".dll".
HMODULE LoadLibraryW(LPCWSTR fileName);
// Only flags 0 is supported; `file` must be null.
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
BOOL FreeLibrary(HMODULE module);

// Activation contexts choose among side-by-side versions of the system's libraries. Here each
// library has one version, so a context changes nothing: a well-formed record gives a context,
// activating and deactivating it succeed, and loads within it are plain loads.
typedef struct tagACTCTXW {
    ULONG cbSize;
    DWORD dwFlags;
    LPCWSTR lpSource;
    USHORT wProcessorArchitecture;
    LANGID wLangId;
    LPCWSTR lpAssemblyDirectory;
    LPCWSTR lpResourceName;
    LPCWSTR lpApplicationName;
    HMODULE hModule;
} ACTCTXW, *PACTCTXW;
using PCACTCTXW = const ACTCTXW*;

#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x00000008
#define ACTCTX_FLAG_HMODULE_VALID 0x00000080

// INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER for a missing record or a wrong cbSize.
HANDLE CreateActCtxW(PCACTCTXW actCtx);
void ReleaseActCtx(HANDLE actCtx);
BOOL ActivateActCtx(HANDLE actCtx, ULONG_PTR* cookie);
BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie);

// A module of the process by file name or path, without a new reference; null: the program.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// With FROM_ADDRESS `moduleName` is an address inside the module. Takes a reference unless
// UNCHANGED_REFCOUNT; PIN keeps the module loaded until the process ends.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module);

// A function or variable the module itself exports (not one of its dependencies).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// The module's file as a Windows path, its ".so" shown as ".dll" (the name it was loaded by);
// a null module is the running program. A name that does not fit is cut to the buffer,
// terminated, and reported with ERROR_INSUFFICIENT_BUFFER and the buffer size.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// A module's resources; a null module is the running program. FindResourceW takes the resource
// in the thread locale's language, else a language-neutral one, else any; FindResourceExW the
// one in `language` exactly, else a language-neutral one, else any.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// The resource's data, which stays valid while the module is loaded.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources need no freeing; always FALSE.
BOOL FreeResource(HGLOBAL data);

// Wide strings.
int lstrlenW(LPCWSTR s);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR src, int max);
