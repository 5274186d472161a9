// A window inspector and registry tool for the end-to-end tests, run under
// Wine beside Pellow.scr. Output is UTF-8, one item per line.
//
//   pellowtool reg-get  ROOT\PATH NAME          value bytes as stored (exit 1 when missing)
//   pellowtool reg-type ROOT\PATH NAME          the value's type number
//   pellowtool reg-set  ROOT\PATH NAME TEXT     REG_SZ, ANSI bytes (TEXT given in UTF-8)
//   pellowtool reg-dword ROOT\PATH NAME N       REG_DWORD
//   pellowtool reg-hex  ROOT\PATH NAME HEX      REG_SZ of these exact bytes (two hex digits each)
//   pellowtool reg-del  ROOT\PATH [NAME]        deletes the value, or the whole key
//   pellowtool start    CMDLINE                 starts a process with this exact command line; prints its pid
//   pellowtool start-app APP CMDLINE            the same, naming the program file apart (the command line then
//                                               reaches the program exactly as given, unquoted path and all)
//   pellowtool copy     SRC DST                 copies a file, making DST's folders; paths in UTF-8
//   pellowtool delete   PATH                    deletes a file
//   pellowtool run      CMDLINE [MS]            starts it and waits (default 10 s); prints its exit code or "timeout"
//   pellowtool wait-exit PID MS                 prints the exit code, or "timeout"
//   pellowtool alive    PID                     exit 0 while the process runs
//   pellowtool kill     PID
//   pellowtool end-savers PID...                ends those of these processes that still run Pellow.scr (the
//                                               pid may belong to another program by now) and waits for them;
//                                               prints the pids it ended
//   pellowtool windows  [PID]                   visible top-level windows: hwnd pid class "caption" l t r b style
//   exstyle pellowtool find     PID|0 CLASS|* CAPTION|* [MS]   waits for a visible top-level window; prints its hwnd
//   pellowtool children HWND                    hwnd id class "text" enabled checked visible l t r b (client coords of
//   HWND) pellowtool text     HWND                    the window's text pellowtool info     HWND                    pid
//   class "caption" parent owner style exstyle l t r b topmost pellowtool click    HWND                    BM_CLICK
//   pellowtool close    HWND                    WM_CLOSE (posted)
//   pellowtool settext  HWND TEXT
//   pellowtool send     HWND MSG WPARAM LPARAM  SendMessage, prints the result
//   pellowtool host     [W H [X Y]]             a host window for the preview: prints its hwnd, lives until closed
//   pellowtool destroy  HWND                    asks a host window made by "host" to destroy itself
//   pellowtool cursor                           1 when the cursor shows, 0 when it is hidden
//   pellowtool ssrunning                        1 while the system is told a screen saver runs, else 0
//   pellowtool client   HWND                    the window's client size: W H
//   pellowtool monitors                         "N count", "virtual l t r b", then "monitor l t r b primary" each
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring Wide(const std::string& s, UINT cp = CP_UTF8) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(cp, 0, s.data(), (int)s.size(), nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(cp, 0, s.data(), (int)s.size(), w.data(), n);
  return w;
}

std::string Ansi(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr);
  return s;
}

// Arguments as UTF-8, taken from the wide command line.
std::vector<std::string> Args() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(Utf8(argv[i]));
  LocalFree(argv);
  return args;
}

HWND Hwnd(const std::string& s) { return (HWND)(intptr_t)strtoll(s.c_str(), nullptr, 0); }

std::wstring WindowText(HWND h) {
  wchar_t buf[4096] = {};
  // WM_GETTEXT works across processes for every window class.
  SendMessageTimeoutW(h, WM_GETTEXT, 4096, (LPARAM)buf, SMTO_ABORTIFHUNG, 2000, nullptr);
  return buf;
}

std::string ClassOf(HWND h) {
  wchar_t buf[256] = {};
  GetClassNameW(h, buf, 256);
  return Utf8(buf);
}

bool SplitKey(const std::string& full, HKEY& root, std::string& path) {
  size_t slash = full.find('\\');
  std::string r = full.substr(0, slash);
  path = slash == std::string::npos ? "" : full.substr(slash + 1);
  if (r == "HKCU" || r == "HKEY_CURRENT_USER")
    root = HKEY_CURRENT_USER;
  else if (r == "HKLM" || r == "HKEY_LOCAL_MACHINE")
    root = HKEY_LOCAL_MACHINE;
  else
    return false;
  return true;
}

DWORD Wait(HANDLE process, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD left = ms - (GetTickCount() - start);
    if ((int)left <= 0) left = 0;
    DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return 0;
    if (r == WAIT_TIMEOUT) return WAIT_TIMEOUT;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

HANDLE Start(const std::string& cmdline, DWORD* pid, const std::string& app = {}) {
  std::wstring cmd = Wide(cmdline);
  std::wstring app_w = Wide(app);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // The started program gets no standard handles of ours.
  si.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(app.empty() ? nullptr : app_w.c_str(), cmd.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                      nullptr, nullptr, &si, &pi))
    return nullptr;
  CloseHandle(pi.hThread);
  *pid = pi.dwProcessId;
  return pi.hProcess;
}

void PrintWindow(HWND h) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  RECT r{};
  GetWindowRect(h, &r);
  printf("%lu %lu %s \"%s\" %ld %ld %ld %ld 0x%08lx 0x%08lx\n", (unsigned long)(uintptr_t)h, pid, ClassOf(h).c_str(),
         Utf8(WindowText(h)).c_str(), r.left, r.top, r.right, r.bottom, GetWindowLongW(h, GWL_STYLE),
         GetWindowLongW(h, GWL_EXSTYLE));
}

struct FindQuery {
  DWORD pid;
  std::string cls, caption;
  HWND found = nullptr;
  bool list = false;
};

BOOL CALLBACK EnumTop(HWND h, LPARAM lp) {
  auto* q = (FindQuery*)lp;
  if (!IsWindowVisible(h)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (q->pid && pid != q->pid) return TRUE;
  if (q->list) {
    PrintWindow(h);
    return TRUE;
  }
  if (q->cls != "*" && ClassOf(h) != q->cls) return TRUE;
  if (q->caption != "*" && Utf8(WindowText(h)) != q->caption) return TRUE;
  q->found = h;
  return FALSE;
}

BOOL CALLBACK EnumChild(HWND h, LPARAM parent) {
  RECT r{};
  GetWindowRect(h, &r);
  MapWindowPoints(nullptr, (HWND)parent, (POINT*)&r, 2);
  LRESULT checked = 0;
  std::string cls = ClassOf(h);
  if (cls == "Button") SendMessageTimeoutW(h, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, (PDWORD_PTR)&checked);
  printf("%lu %d %s \"%s\" %d %d %d %ld %ld %ld %ld\n", (unsigned long)(uintptr_t)h, GetDlgCtrlID(h), cls.c_str(),
         Utf8(WindowText(h)).c_str(), IsWindowEnabled(h) ? 1 : 0, (int)checked, IsWindowVisible(h) ? 1 : 0, r.left,
         r.top, r.right, r.bottom);
  return TRUE;
}

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    DestroyWindow(h);
    return 0;
  }
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(h, m, w, l);
}

BOOL CALLBACK EnumMonitor(HMONITOR m, HDC, LPRECT, LPARAM) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoW(m, &mi)) return TRUE;
  const RECT& r = mi.rcMonitor;
  printf("monitor %ld %ld %ld %ld %d\n", r.left, r.top, r.right, r.bottom, (mi.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0);
  return TRUE;
}

int Usage() {
  fprintf(stderr, "pellowtool: see the comment at the top of tests/tools/pellowtool.cpp\n");
  return 2;
}

}  // namespace

int main() {
  std::vector<std::string> a = Args();
  if (a.size() < 2) return Usage();
  const std::string& cmd = a[1];
  auto need = [&](size_t n) { return a.size() >= n + 2; };

  if (cmd.rfind("reg-", 0) == 0) {
    if (!need(1)) return Usage();
    HKEY root;
    std::string path;
    if (!SplitKey(a[2], root, path)) return Usage();
    if (cmd == "reg-del") {
      if (a.size() >= 4) {
        HKEY k;
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) return 1;
        LONG r = RegDeleteValueA(k, Ansi(Wide(a[3])).c_str());
        RegCloseKey(k);
        return r == ERROR_SUCCESS ? 0 : 1;
      }
      return RegDeleteTreeA(root, path.c_str()) == ERROR_SUCCESS ? 0 : 1;
    }
    if (!need(2)) return Usage();
    std::string name = Ansi(Wide(a[3]));
    if (cmd == "reg-get" || cmd == "reg-type") {
      HKEY k;
      if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return 1;
      DWORD type = 0, size = 0;
      LONG r = RegQueryValueExA(k, name.c_str(), nullptr, &type, nullptr, &size);
      std::string data(size, '\0');
      if (r == ERROR_SUCCESS) r = RegQueryValueExA(k, name.c_str(), nullptr, &type, (BYTE*)data.data(), &size);
      RegCloseKey(k);
      if (r != ERROR_SUCCESS) return 1;
      if (cmd == "reg-type") {
        printf("%lu\n", type);
        return 0;
      }
      data.resize(size);
      if (type == REG_SZ && !data.empty() && data.back() == '\0') data.pop_back();
      if (type == REG_DWORD) {
        printf("%lu\n", *(DWORD*)data.data());
        return 0;
      }
      // The stored ANSI bytes, shown as UTF-8.
      std::string out = Utf8(Wide(data, CP_ACP));
      fwrite(out.data(), 1, out.size(), stdout);
      return 0;
    }
    if (!need(3)) return Usage();
    HKEY k;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS)
      return 1;
    LONG r;
    if (cmd == "reg-hex") {
      std::string bytes;
      for (size_t i = 0; i + 1 < a[4].size(); i += 2) bytes += (char)strtoul(a[4].substr(i, 2).c_str(), nullptr, 16);
      r = RegSetValueExA(k, name.c_str(), 0, REG_SZ, (const BYTE*)bytes.c_str(), (DWORD)bytes.size() + 1);
    } else if (cmd == "reg-dword") {
      DWORD v = (DWORD)strtoul(a[4].c_str(), nullptr, 0);
      r = RegSetValueExA(k, name.c_str(), 0, REG_DWORD, (BYTE*)&v, sizeof v);
    } else {
      std::string text = Ansi(Wide(a[4]));
      r = RegSetValueExA(k, name.c_str(), 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)text.size() + 1);
    }
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? 0 : 1;
  }

  if (cmd == "start" || cmd == "run" || cmd == "start-app") {
    if (!need(cmd == "start-app" ? 2 : 1)) return Usage();
    DWORD pid = 0;
    const std::string& line = cmd == "start-app" ? a[3] : a[2];
    HANDLE p = Start(line, &pid, cmd == "start-app" ? a[2] : std::string());
    if (!p) {
      fprintf(stderr, "cannot start: %s\n", line.c_str());
      return 1;
    }
    if (cmd != "run") {
      printf("%lu\n", pid);
      return 0;
    }
    DWORD ms = need(2) ? (DWORD)atoi(a[3].c_str()) : 10000;
    if (Wait(p, ms) == WAIT_TIMEOUT) {
      printf("timeout\n");
      return 1;
    }
    DWORD code = 0;
    GetExitCodeProcess(p, &code);
    printf("%lu\n", code);
    return 0;
  }

  if (cmd == "end-savers") {
    std::vector<std::pair<DWORD, HANDLE>> ended;
    for (size_t i = 2; i < a.size(); ++i) {
      const DWORD pid = (DWORD)strtoul(a[i].c_str(), nullptr, 10);
      HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
      if (!p) continue;
      wchar_t image[MAX_PATH] = {};
      DWORD size = MAX_PATH;
      const bool saver = QueryFullProcessImageNameW(p, 0, image, &size) && size >= 10 &&
                         lstrcmpiW(image + size - 10, L"Pellow.scr") == 0 &&
                         (size == 10 || image[size - 11] == L'\\' || image[size - 11] == L'/');
      if (saver && WaitForSingleObject(p, 0) == WAIT_TIMEOUT && TerminateProcess(p, 9)) {
        ended.emplace_back(pid, p);
      } else {
        CloseHandle(p);
      }
    }
    for (auto& [pid, p] : ended) {
      Wait(p, 5000);
      CloseHandle(p);
      printf("%lu\n", pid);
    }
    return 0;
  }
  if (cmd == "wait-exit" || cmd == "alive" || cmd == "kill") {
    if (!need(1)) return Usage();
    HANDLE p =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, (DWORD)atoi(a[2].c_str()));
    if (cmd == "alive") return p && WaitForSingleObject(p, 0) == WAIT_TIMEOUT ? 0 : 1;
    if (!p) {
      printf(cmd == "kill" ? "" : "gone\n");
      return 0;
    }
    if (cmd == "kill") return TerminateProcess(p, 9) ? 0 : 1;
    DWORD ms = need(2) ? (DWORD)atoi(a[3].c_str()) : 10000;
    if (Wait(p, ms) == WAIT_TIMEOUT) {
      printf("timeout\n");
      return 1;
    }
    DWORD code = 0;
    GetExitCodeProcess(p, &code);
    printf("%lu\n", code);
    return 0;
  }

  if (cmd == "windows") {
    FindQuery q{need(1) ? (DWORD)atoi(a[2].c_str()) : 0u, "*", "*", nullptr, true};
    EnumWindows(EnumTop, (LPARAM)&q);
    return 0;
  }

  if (cmd == "find") {
    if (!need(3)) return Usage();
    FindQuery q{(DWORD)atoi(a[2].c_str()), a[3], a[4], nullptr, false};
    DWORD ms = need(4) ? (DWORD)atoi(a[5].c_str()) : 10000;
    DWORD start = GetTickCount();
    for (;;) {
      q.found = nullptr;
      EnumWindows(EnumTop, (LPARAM)&q);
      if (q.found) {
        printf("%lu\n", (unsigned long)(uintptr_t)q.found);
        return 0;
      }
      if (GetTickCount() - start > ms) return 1;
      Sleep(50);
    }
  }

  if (cmd == "copy") {
    if (!need(2)) return Usage();
    std::wstring dst = Wide(a[3]);
    // Every folder on the way, then the file.
    for (size_t i = dst.find(L'\\', 3); i != std::wstring::npos; i = dst.find(L'\\', i + 1))
      CreateDirectoryW(dst.substr(0, i).c_str(), nullptr);
    return CopyFileW(Wide(a[2]).c_str(), dst.c_str(), FALSE) ? 0 : 1;
  }

  if (cmd == "delete") {
    if (!need(1)) return Usage();
    return DeleteFileW(Wide(a[2]).c_str()) ? 0 : 1;
  }

  if (cmd == "host") {
    int w = need(2) ? atoi(a[2].c_str()) : 152, h = need(2) ? atoi(a[3].c_str()) : 112;
    int x = need(4) ? atoi(a[4].c_str()) : 10, y = need(4) ? atoi(a[5].c_str()) : 10;
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PellowTestHost";
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    RegisterClassW(&wc);
    RECT r{0, 0, w, h};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host = CreateWindowW(L"PellowTestHost", L"Preview host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, x,
                              y, r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    printf("%lu\n", (unsigned long)(uintptr_t)host);
    fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
  }

  if (cmd == "cursor") {
    CURSORINFO ci{};
    ci.cbSize = sizeof ci;
    GetCursorInfo(&ci);
    printf("%d\n", (ci.flags & CURSOR_SHOWING) ? 1 : 0);
    return 0;
  }

  if (cmd == "ssrunning") {
    BOOL on = FALSE;
    SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &on, 0);
    printf("%d\n", on ? 1 : 0);
    return 0;
  }

  if (cmd == "monitors") {
    printf("%d count\n", GetSystemMetrics(SM_CMONITORS));
    const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
    printf("virtual %d %d %d %d\n", vx, vy, vx + GetSystemMetrics(SM_CXVIRTUALSCREEN),
           vy + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EnumDisplayMonitors(nullptr, nullptr, EnumMonitor, 0);
    return 0;
  }

  if (!need(1)) return Usage();
  HWND h = Hwnd(a[2]);
  if (cmd == "client") {
    RECT r{};
    if (!GetClientRect(h, &r)) return 1;
    printf("%ld %ld\n", r.right, r.bottom);
    return 0;
  }
  if (cmd == "children") {
    EnumChildWindows(h, EnumChild, (LPARAM)h);
    return 0;
  }
  if (cmd == "text") {
    printf("%s\n", Utf8(WindowText(h)).c_str());
    return IsWindow(h) ? 0 : 1;
  }
  if (cmd == "info") {
    if (!IsWindow(h)) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    RECT r{};
    GetWindowRect(h, &r);
    LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
    printf("%lu %s \"%s\" %lu %lu 0x%08lx 0x%08lx %ld %ld %ld %ld %d\n", pid, ClassOf(h).c_str(),
           Utf8(WindowText(h)).c_str(), (unsigned long)(uintptr_t)GetAncestor(h, GA_PARENT),
           (unsigned long)(uintptr_t)GetWindow(h, GW_OWNER), GetWindowLongW(h, GWL_STYLE), ex, r.left, r.top, r.right,
           r.bottom, (ex & WS_EX_TOPMOST) ? 1 : 0);
    return 0;
  }
  if (cmd == "click") return PostMessageW(h, BM_CLICK, 0, 0) ? 0 : 1;
  if (cmd == "close") return PostMessageW(h, WM_CLOSE, 0, 0) ? 0 : 1;
  if (cmd == "destroy") return PostMessageW(h, WM_USER + 1, 0, 0) ? 0 : 1;
  if (cmd == "settext") {
    if (!need(2)) return Usage();
    std::wstring t = Wide(a[3]);
    DWORD_PTR r = 0;
    SendMessageTimeoutW(h, WM_SETTEXT, 0, (LPARAM)t.c_str(), SMTO_ABORTIFHUNG, 2000, &r);
    return 0;
  }
  if (cmd == "send") {
    if (!need(4)) return Usage();
    DWORD_PTR r = 0;
    SendMessageTimeoutW(h, (UINT)strtoul(a[3].c_str(), nullptr, 0), (WPARAM)strtoull(a[4].c_str(), nullptr, 0),
                        (LPARAM)strtoll(a[5].c_str(), nullptr, 0), SMTO_ABORTIFHUNG, 5000, &r);
    printf("%lld\n", (long long)r);
    return 0;
  }
  return Usage();
}
