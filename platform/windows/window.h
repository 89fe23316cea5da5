#pragma once
// Compatibility: the window functions a class library calls, with Win32's
// meaning. A window procedure is an object rather than a function pointer;
// there are no window classes. Top-level windows become native windows of
// the backend; child windows are rectangles inside their top-level window.
#include "devicecontext.h"
#include "messages.h"

class WindowProcedure {
public:
    virtual LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~WindowProcedure() = default;
};

// What the frame of a top-level window offers. Frames are fixed: nothing
// here follows a native window's size, so neither a sizing border nor a
// maximise box is offered.
enum class FrameStyle { Single, Dialog };
struct FrameButtons {
    bool systemMenu = true;   // also the close box
    bool minimize = true;
};

struct WindowParams {
    HWND parent = nullptr;          // none: a top-level window
    WindowProcedure* procedure = nullptr;
    RECT rect;                      // client area; screen coordinates for top-level, parent client for child
    const char* title = "";         // Windows-1252
    FrameStyle frame = FrameStyle::Single;
    FrameButtons buttons;
    bool visible = false;           // shown at once (WS_VISIBLE); top-level windows are shown with SW_SHOW
};

HWND CreateWindowHandle(const WindowParams& params);
BOOL DestroyWindow(HWND hwnd);   // sends WM_DESTROY to it, then destroys its children
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetTopLevel(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);   // this window and all its parents are shown
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);
// Client area: screen coordinates for top-level windows, parent client coordinates for children.
BOOL MoveWindow(HWND hwnd, const RECT& rect);
// A top-level window's outer rectangle, frame included, on the screen; a child's client area.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL SetWindowIcon(HWND hwnd, const PixelSurface* icon);   // 32x32 with 0xFF alpha in the top byte for opaque pixels
BOOL BringWindowToTop(HWND hwnd);
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// The top-level window that was active last, even if hidden since; null once it is gone.
HWND GetLastActiveWindow();
// Owned windows as the desktop knows them: an owned window stays above its
// owner and has no taskbar entry; a click on a disabled window brings the
// enabled window it owns to the front. Told to the desktop when the window
// is next shown: set it while the window is hidden.
BOOL SetWindowOwner(HWND hwnd, HWND owner, BOOL modal);
HWND GetWindowOwner(HWND hwnd);   // null when it has none, or its owner is gone
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// Painting
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);   // rect null: the whole client area
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);        // sends a pending WM_PAINT now
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);   // clip is the update region; clears it
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);                // clip is the visible client area without visible children
int ReleaseDC(HWND hwnd, HDC dc);
// What the top-level window shows: its backing store, client-sized. Null for a child or no window.
const PixelSurface* GetBackingStore(HWND topLevel);

// Queue
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);   // from any thread
void PostQuitMessage(int exitCode);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);   // FALSE on WM_QUIT
BOOL WaitMessage();   // blocks until a message is waiting, takes none
LRESULT DispatchMessage(const MSG* msg);
DWORD GetTickCount();
DWORD GetMessageTime();
short GetKeyState(int virtualKey);   // high bit set while the key is down
// The whole state GetKeyState reads, 256 bytes with 0x80 for a key down; a
// message dispatched later than it was taken is dispatched with its own.
BOOL GetKeyboardState(BYTE* keys);
BOOL SetKeyboardState(const BYTE* keys);

// Timers
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);   // 0 when no timer can be made
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Cursors: CursorImage is defined in cursor.h. The cursor shows over the
// window the pointer is in (or the capture window).
HCURSOR SetCursor(HCURSOR cursor);
