// Opens and closes dialog windows over a main window as fast as input comes:
//
//   window_churn COUNT LEFT TOP WIDTH HEIGHT
//
// Each dialog (client area LEFT, TOP, WIDTH, HEIGHT on the screen) is
// destroyed by the first mouse input it gets, inside that input's handler,
// while a second thread keeps posting messages so the loop is woken all the
// time. After COUNT dialogs the main window is destroyed and the program
// ends with exit code 0; "closed N" on stdout says how far it came.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystemobject.h"

namespace {

constexpr UINT kPoke = WM_USER + 1;

class Churn final : public WindowProcedure {
public:
    Churn(int count, RECT dialogRect) : FCount(count), FDialogRect(dialogRect) {}

    void Start() {
        WindowParams params;
        params.procedure = this;
        params.rect = {0, 0, 120, 80};
        params.title = "main";
        FMain = CreateWindowHandle(params);
        ShowWindow(FMain, SW_SHOW);
        OpenDialog();
    }
    // Any thread.
    void Poke() { PostMessage(FMain, kPoke, 0, 0); }

    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT paint;
                BeginPaint(hwnd, &paint);
                EndPaint(hwnd, &paint);
                return 0;
            }
            case kPoke:
                return 0;
            case WM_MOUSEMOVE:
            case WM_LBUTTONDOWN:
                if (hwnd == FDialog.load()) CloseDialog();
                return 0;
            case WM_DESTROY:
                if (hwnd == FMain) PostQuitMessage(0);
                return 0;
            default:
                return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

private:
    void OpenDialog() {
        WindowParams params;
        params.procedure = this;
        params.rect = FDialogRect;
        params.title = "dialog";
        params.frame = FrameStyle::Dialog;
        HWND dialog = CreateWindowHandle(params);
        FDialog.store(dialog);
        ShowWindow(dialog, SW_SHOW);
    }
    void CloseDialog() {
        HWND dialog = FDialog.exchange(nullptr);
        DestroyWindow(dialog);
        std::printf("closed %d\n", ++FClosed);
        std::fflush(stdout);
        if (FClosed < FCount) OpenDialog();
        else DestroyWindow(FMain);
    }

    int FCount;
    RECT FDialogRect;
    int FClosed = 0;
    HWND FMain = nullptr;
    std::atomic<HWND> FDialog = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s COUNT LEFT TOP WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    try {
        const WindowSystem system(CreateSdlBackend("window_churn"));
        const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
        Churn churn(std::atoi(argv[1]), RECT{left, top, left + std::atoi(argv[4]), top + std::atoi(argv[5])});
        churn.Start();
        std::atomic<bool> running = true;
        std::thread poker([&] {
            while (running) {
                churn.Poke();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
        running = false;
        poker.join();
        return static_cast<int>(msg.wParam);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_churn: %s\n", error.what());
        return 1;
    }
}
