#pragma once
// Records what the program asked the desktop to open, and answers with `succeed`.
#include "platform/qt/desktop_service.h"

#include <string>
#include <vector>

class RecordingDesktop final : public DesktopService {
  public:
    RecordingDesktop() { previous_ = SetDesktopService(this); }
    ~RecordingDesktop() override { SetDesktopService(previous_); }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return succeed;
    }
    std::vector<std::string> opened;
    bool succeed = true;

  private:
    DesktopService* previous_ = nullptr;
};
