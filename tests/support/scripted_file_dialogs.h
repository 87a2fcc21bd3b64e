#pragma once
// Records every file dialog and answers from a queue, like ScriptedMessages. A dialog with
// no queued answer fails the running test and is answered as cancelled.
#include "platform/qt/file_dialog_service.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

class ScriptedFileDialogs final : public FileDialogService {
  public:
    ScriptedFileDialogs() { previous_ = SetFileDialogService(this); }
    ~ScriptedFileDialogs() override {
        SetFileDialogService(previous_);
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected file dialog(s) never shown";
    }

    // Queues the next answer: a chosen file...
    void choose(const std::string& fileName, int filterIndex = 1) {
        answers_.push_back(FileDialogResult{true, fileName, filterIndex});
    }
    // ...or Cancel.
    void cancel() { answers_.push_back(FileDialogResult{}); }

    FileDialogResult ask(const FileDialogRequest& request) override {
        asked_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title;
            return {};
        }
        FileDialogResult r = answers_.front();
        answers_.pop_front();
        return r;
    }

    const std::vector<FileDialogRequest>& asked() const { return asked_; }

  private:
    std::deque<FileDialogResult> answers_;
    std::vector<FileDialogRequest> asked_;
    FileDialogService* previous_ = nullptr;
};
