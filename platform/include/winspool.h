// The print spooler's client interface: printers, drivers, printer data, forms, jobs and
// documents.
#pragma once

#include <stddef.h>

#include <winerror.h>
#include <wingdi.h>
#include <winnt.h>

// Access bits for a printer handle, asked for through PRINTER_DEFAULTSW.DesiredAccess when
// OpenPrinterW opens a printer. ADMINISTER and USE together make 0x0000000C.
#define PRINTER_ACCESS_ADMINISTER 0x00000004u
#define PRINTER_ACCESS_USE 0x00000008u
#define PRINTER_ACCESS_MANAGE_LIMITED 0x00000040u
// Joins the required standard rights with administer and use. PRINTER_ACCESS_MANAGE_LIMITED (0x40)
// is not part of this mask, so a caller who wants that bit has to OR it in.
#define PRINTER_ALL_ACCESS \
    (STANDARD_RIGHTS_REQUIRED | PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_USE)
// The read, write and execute masks differ only in which standard-rights group they take from
// winnt.h. Each one carries PRINTER_ACCESS_USE, and none carries administer.
#define PRINTER_READ (STANDARD_RIGHTS_READ | PRINTER_ACCESS_USE)
#define PRINTER_WRITE (STANDARD_RIGHTS_WRITE | PRINTER_ACCESS_USE)
#define PRINTER_EXECUTE (STANDARD_RIGHTS_EXECUTE | PRINTER_ACCESS_USE)
// Rights for a handle to a print server rather than to a printer. The server bits 0x1 and 0x2
// overlap none of the printer bits 0x4, 0x8 and 0x40.
#define SERVER_ACCESS_ADMINISTER 0x00000001u
#define SERVER_ACCESS_ENUMERATE 0x00000002u
#define SERVER_ALL_ACCESS \
    (STANDARD_RIGHTS_REQUIRED | SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE)
#define SERVER_READ (STANDARD_RIGHTS_READ | SERVER_ACCESS_ENUMERATE)
// Among the write masks, only SERVER_WRITE carries the administer bit as well as the use-level
// bit.
#define SERVER_WRITE (STANDARD_RIGHTS_WRITE | SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE)
#define SERVER_EXECUTE (STANDARD_RIGHTS_EXECUTE | SERVER_ACCESS_ENUMERATE)

// Bits of PRINTER_INFO_2W.Attributes, tested one at a time with &. For example, a printer that is
// both queued and shared holds 0x9.
#define PRINTER_ATTRIBUTE_QUEUED 0x00000001
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_SHARED 0x00000008
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
#define PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS 0x00000100

// Bits of PRINTER_INFO_2W.Status. A printer that is paused and offline reports 0x81.
#define PRINTER_STATUS_PAUSED 0x00000001
#define PRINTER_STATUS_ERROR 0x00000002
#define PRINTER_STATUS_OFFLINE 0x00000080

// PORT_STATUS_OFFLINE goes in PORT_INFO_3W.dwStatus and the PORT_STATUS_TYPE values go in
// dwSeverity. OFFLINE and TYPE_ERROR both equal 1 but belong to different fields.
#define PORT_STATUS_OFFLINE 1
#define PORT_STATUS_TYPE_ERROR 1
#define PORT_STATUS_TYPE_WARNING 2
#define PORT_STATUS_TYPE_INFO 3

// Values of FORM_INFO_1W.Flags. FORM_USER is 0, so a user form is recognised by comparing the
// field for equality, not by masking it.
#define FORM_USER 0x00000000
#define FORM_BUILTIN 0x00000001
#define FORM_PRINTER 0x00000002

// Bits of the Status field in JOB_INFO_1W and JOB_INFO_2W. Several can be set at once; for
// example, SPOOLING together with PRINTING is 0x18.
#define JOB_STATUS_PAUSED 0x00000001
#define JOB_STATUS_ERROR 0x00000002
#define JOB_STATUS_DELETING 0x00000004
#define JOB_STATUS_SPOOLING 0x00000008
#define JOB_STATUS_PRINTING 0x00000010
#define JOB_STATUS_OFFLINE 0x00000020
#define JOB_STATUS_PAPEROUT 0x00000040
#define JOB_STATUS_PRINTED 0x00000080
#define JOB_STATUS_DELETED 0x00000100
#define JOB_STATUS_BLOCKED_DEVQ 0x00000200
#define JOB_STATUS_USER_INTERVENTION 0x00000400
#define JOB_STATUS_RESTART 0x00000800
#define JOB_STATUS_COMPLETE 0x00001000

// Commands for the last parameter of SetJobW. They are sequential numbers, not bits, so they
// cannot be combined: PAUSE|RESUME gives 3, which is CANCEL.
#define JOB_CONTROL_PAUSE 1
#define JOB_CONTROL_RESUME 2
#define JOB_CONTROL_CANCEL 3
#define JOB_CONTROL_RESTART 4
#define JOB_CONTROL_DELETE 5
#define JOB_CONTROL_SENT_TO_PRINTER 6
#define JOB_CONTROL_LAST_PAGE_EJECTED 7

// Priorities lie in 1..99. DEF_PRIORITY equals MIN_PRIORITY, so a default job carries the lowest
// priority value. The value 0 (NO_PRIORITY, JOB_POSITION_UNSPECIFIED) stands for "not given".
#define JOB_POSITION_UNSPECIFIED 0
#define NO_PRIORITY 0
#define MIN_PRIORITY 1
#define MAX_PRIORITY 99
#define DEF_PRIORITY 1

struct SECURITY_DESCRIPTOR;

// Passed to OpenPrinterW: the datatype and device mode the handle starts with, and the PRINTER_ or
// SERVER_ access mask asked for.
struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    LPDEVMODEW pDevMode;
    DWORD DesiredAccess;
};
using LPPRINTER_DEFAULTSW = PRINTER_DEFAULTSW*;

// Level-2 printer record for AddPrinterW and GetPrinterW. Under the Win32 contract, GetPrinterW
// stores the strings and device mode this record points to in the same caller buffer, after the
// record, so the buffer size must cover both.
struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    LPDEVMODEW pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    SECURITY_DESCRIPTOR* pSecurityDescriptor;
    // Attributes holds PRINTER_ATTRIBUTE_ bits and Status holds PRINTER_STATUS_ bits. Priority and
    // DefaultPriority use the range MIN_PRIORITY..MAX_PRIORITY.
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};
using PPRINTER_INFO_2W = PRINTER_INFO_2W*;

struct DRIVER_INFO_1W {
    LPWSTR pName;
};

struct DRIVER_INFO_2W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
};
using PDRIVER_INFO_2W = DRIVER_INFO_2W*;

struct DRIVER_INFO_3W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
};
using PDRIVER_INFO_3W = DRIVER_INFO_3W*;
// With 8-byte pointers, cVersion sits at 0 followed by 4 padding bytes, and nine pointers follow
// from offset 8. pMonitorName is the seventh, at 8 + 6*8 = 64, and 8 + 9*8 = 80 is the size.
static_assert(sizeof(DRIVER_INFO_3W) == 80 && offsetof(DRIVER_INFO_3W, pMonitorName) == 64);

struct MONITOR_INFO_2W {
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDLLName;
};
using PMONITOR_INFO_2W = MONITOR_INFO_2W*;

struct PORT_INFO_3W {
    DWORD dwStatus;
    LPWSTR pszStatus;
    DWORD dwSeverity;
};
using PPORT_INFO_3W = PORT_INFO_3W*;
// dwStatus takes 4 bytes plus 4 of padding, so pszStatus sits at 8. dwSeverity follows at 16, and
// the size is rounded up to 24 to keep pointer alignment.
static_assert(sizeof(PORT_INFO_3W) == 24 && offsetof(PORT_INFO_3W, dwSeverity) == 16);

struct FORM_INFO_1W {
    DWORD Flags;
    LPWSTR pName;
    SIZEL Size;  // thousandths of a millimetre
    RECTL ImageableArea;
};
using PFORM_INFO_1W = FORM_INFO_1W*;
using LPFORM_INFO_1W = FORM_INFO_1W*;
// Flags at 0 plus 4 padding bytes put pName at 8. The SIZEL (two 4-byte values) fills 16..23 and
// the RECTL (four values) fills 24..39, giving 40.
static_assert(sizeof(FORM_INFO_1W) == 40 && offsetof(FORM_INFO_1W, pName) == 8);
static_assert(offsetof(FORM_INFO_1W, Size) == 16 && offsetof(FORM_INFO_1W, ImageableArea) == 24);

// Filled by AddJobW: the spool file path the caller writes the job into, and the job id that
// ScheduleJob then takes.
struct ADDJOB_INFO_1W {
    LPWSTR Path;
    DWORD JobId;
};
using PADDJOB_INFO_1W = ADDJOB_INFO_1W*;
// JobId follows the pointer at offset 8 and leaves 4 trailing padding bytes, hence the size of 16.
static_assert(sizeof(ADDJOB_INFO_1W) == 16 && offsetof(ADDJOB_INFO_1W, JobId) == 8);

// The level-1 record that StartDocPrinterW takes. Its three pointers make 24 bytes.
struct DOC_INFO_1W {
    LPWSTR pDocName;
    LPWSTR pOutputFile;
    LPWSTR pDatatype;
};
using PDOC_INFO_1W = DOC_INFO_1W*;
static_assert(sizeof(DOC_INFO_1W) == 24);

struct JOB_INFO_1W {
    DWORD JobId;
    LPWSTR pPrinterName;
    LPWSTR pMachineName;
    LPWSTR pUserName;
    LPWSTR pDocument;
    LPWSTR pDatatype;
    LPWSTR pStatus;
    DWORD Status;
    DWORD Priority;
    DWORD Position;
    DWORD TotalPages;
    DWORD PagesPrinted;
    SYSTEMTIME Submitted;
};
using PJOB_INFO_1W = JOB_INFO_1W*;
// JobId and its padding put six pointers at 8..55, and five DWORDs follow at 56..75, with
// PagesPrinted at 72. The 16-byte, 2-byte-aligned SYSTEMTIME takes 76..91, and the total is padded
// to 96.
static_assert(sizeof(JOB_INFO_1W) == 96 && offsetof(JOB_INFO_1W, pPrinterName) == 8);
static_assert(offsetof(JOB_INFO_1W, Status) == 56 && offsetof(JOB_INFO_1W, PagesPrinted) == 72);
static_assert(offsetof(JOB_INFO_1W, Submitted) == 76);

struct JOB_INFO_2W {
    DWORD JobId;
    LPWSTR pPrinterName;
    LPWSTR pMachineName;
    LPWSTR pUserName;
    LPWSTR pDocument;
    LPWSTR pNotifyName;
    LPWSTR pDatatype;
    LPWSTR pPrintProcessor;
    LPWSTR pParameters;
    LPWSTR pDriverName;
    LPDEVMODEW pDevMode;
    LPWSTR pStatus;
    SECURITY_DESCRIPTOR* pSecurityDescriptor;
    DWORD Status;
    DWORD Priority;
    DWORD Position;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD TotalPages;
    DWORD Size;
    SYSTEMTIME Submitted;
    DWORD Time;
    DWORD PagesPrinted;
};
using PJOB_INFO_2W = JOB_INFO_2W*;
// Twelve pointers run from 8 to 103; pDevMode, the tenth, sits at 80. Seven DWORDs place Status at
// 104 and Size at 128. Submitted takes 132..147, Time is at 148 and PagesPrinted at 152, and 156
// bytes round up to 160.
static_assert(sizeof(JOB_INFO_2W) == 160 && offsetof(JOB_INFO_2W, pDevMode) == 80);
static_assert(offsetof(JOB_INFO_2W, Status) == 104 && offsetof(JOB_INFO_2W, Size) == 128);
static_assert(offsetof(JOB_INFO_2W, Submitted) == 132 &&
              offsetof(JOB_INFO_2W, PagesPrinted) == 152);

BOOL AddPrinterDriverW(LPWSTR serverName, DWORD level, LPBYTE driverInfo);
BOOL AddMonitorW(LPWSTR serverName, DWORD level, LPBYTE monitorInfo);
BOOL SetPortW(LPWSTR serverName, LPWSTR portName, DWORD level, LPBYTE portInfo);
// Gives two results: the BOOL reports the call itself, and *status reports the operation named by
// dataName. outputNeeded tells how large output must be.
BOOL XcvDataW(HANDLE xcv, PCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output,
              DWORD outputSize, PDWORD outputNeeded, PDWORD status);
HANDLE AddPrinterW(LPWSTR serverName, DWORD level, LPBYTE printerInfo);
BOOL DeletePrinter(HANDLE printer);
BOOL OpenPrinterW(LPWSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults);
BOOL ClosePrinter(HANDLE printer);
// Follows the usual two-call pattern: a call with a buffer that is too small fails and sets
// *needed to the byte count, and the caller retries with a buffer of that size.
BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
// The driver's document and device property sheets, run in this process.
LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, PDEVMODEW output,
                         PDEVMODEW input, DWORD mode);
BOOL PrinterProperties(HWND window, HANDLE printer);
BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                       LPDWORD needed);
// The local server's driver directory of the environment (level 1: a string,
// "C:\Windows\system32\spool\drivers\x64"); drivers of version 3 go into its folder "3".
BOOL GetPrinterDriverDirectoryW(LPWSTR serverName, LPWSTR environment, DWORD level, LPBYTE buffer,
                                DWORD size, LPDWORD needed);
// These three return a DWORD error code directly instead of a BOOL plus a last error. With
// SetPrinterDataW, type tells how the size bytes of data are to be read.
DWORD GetPrinterDataW(HANDLE printer, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                      LPDWORD needed);
DWORD SetPrinterDataW(HANDLE printer, LPWSTR valueName, DWORD type, LPBYTE data, DWORD size);
DWORD DeletePrinterDataW(HANDLE printer, LPWSTR valueName);

BOOL EnumFormsW(HANDLE printer, DWORD level, LPBYTE forms, DWORD size, LPDWORD needed,
                LPDWORD returned);
BOOL GetFormW(HANDLE printer, LPWSTR formName, DWORD level, LPBYTE form, DWORD size,
              LPDWORD needed);
BOOL AddFormW(HANDLE printer, DWORD level, LPBYTE form);
BOOL SetFormW(HANDLE printer, LPWSTR formName, DWORD level, LPBYTE form);
BOOL DeleteFormW(HANDLE printer, LPWSTR formName);

// AddJobW fills an ADDJOB_INFO_1W. The caller writes the job to its Path and then hands its JobId
// to ScheduleJob.
BOOL AddJobW(HANDLE printer, DWORD level, LPBYTE data, DWORD size, LPDWORD needed);
BOOL ScheduleJob(HANDLE printer, DWORD jobId);
BOOL GetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD size, LPDWORD needed);
BOOL SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command);
BOOL EnumJobsW(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE jobs, DWORD size,
               LPDWORD needed, LPDWORD returned);

// Returns the new job's id, or 0 on failure. A document then takes StartPagePrinter, WritePrinter
// and EndPagePrinter for each page, and ends with EndDocPrinter, or with AbortPrinter to discard
// it.
DWORD StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE docInfo);
BOOL StartPagePrinter(HANDLE printer);
BOOL EndPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, LPVOID buffer, DWORD size, LPDWORD written);
BOOL EndDocPrinter(HANDLE printer);
BOOL AbortPrinter(HANDLE printer);
