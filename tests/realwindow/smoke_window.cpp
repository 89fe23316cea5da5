// A real window through the window system and the SDL backend:
//
//   smoke_window TITLE WIDTH HEIGHT LEFT TOP
//   smoke_window --expected WIDTH HEIGHT
//
// TITLE is UTF-8. The client area is painted with the pattern of
// pattern.h; input the window receives is reported on stdout, one line
// each, so a script outside can check what arrived. A close request ends
// the program with exit code 0. --expected writes the pattern as raw RGB
// bytes, the form a screenshot is read back in.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/system/ansistring.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystemobject.h"
#include "tests/realwindow/pattern.h"

namespace {

void Report(const char* format, int a, int b = 0) {
    std::printf(format, a, b);
    std::fflush(stdout);
}

class PatternWindow final : public WindowProcedure {
public:
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(hwnd, &paint);
                RECT client;
                GetClientRect(hwnd, &client);
                for (const RECT& r : dc->clip.Rects()) {
                    dc->damage->Union(r);   // written straight into the store, past the canvas
                    for (LONG y = r.top; y < r.bottom; ++y)
                        for (LONG x = r.left; x < r.right; ++x)
                            dc->surface->Row(y)[x] = PatternPixel(x - dc->origin.x, y - dc->origin.y,
                                                                  client.right, client.bottom);
                }
                EndPaint(hwnd, &paint);
                Report("painted %d %d\n", paint.rcPaint.right - paint.rcPaint.left,
                       paint.rcPaint.bottom - paint.rcPaint.top);
                return 0;
            }
            case WM_KEYDOWN: Report("key %d\n", static_cast<int>(wParam)); return 0;
            case WM_CHAR: Report("char %d\n", static_cast<int>(wParam & 0xFF)); return 0;
            case WM_LBUTTONDOWN: Report("click %d %d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
            case WM_CLOSE: DestroyWindow(hwnd); return 0;
            case WM_DESTROY: PostQuitMessage(0); return 0;
            default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }
};

int WriteExpected(int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = PatternPixel(x, y, width, height);
            std::putchar(static_cast<int>(pixel >> 16 & 0xFF));
            std::putchar(static_cast<int>(pixel >> 8 & 0xFF));
            std::putchar(static_cast<int>(pixel & 0xFF));
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--expected") return WriteExpected(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s TITLE WIDTH HEIGHT LEFT TOP\n", argv[0]);
        return 2;
    }
    try {
        const WindowSystem system(CreateSdlBackend("smoke_window"));
        const System::AnsiString title = System::AnsiString::FromUtf8(argv[1]);
        const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
        const int left = std::atoi(argv[4]), top = std::atoi(argv[5]);
        PatternWindow procedure;
        WindowParams params;
        params.procedure = &procedure;
        params.rect = {left, top, left + width, top + height};
        params.title = title.c_str();
        params.frame = FrameStyle::Single;
        HWND window = CreateWindowHandle(params);
        ShowWindow(window, SW_SHOW);
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
        return static_cast<int>(msg.wParam);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "smoke_window: %s\n", error.what());
        return 1;
    }
}
