#pragma once
// A Host for tests: records what the program shows and answers from scripts.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Host.h"
#include "draws/Dates.h"

namespace quintaro::test {

struct ScriptedHost : Host {
    double clock = encodeDate(2026, 5, 24) + 0.5;   // "now"
    std::vector<std::string> messages;               // message box texts
    std::vector<std::string> errors;                 // error box texts
    std::vector<std::string> sounds, opened;
    struct Started {
        std::string program;
        std::vector<std::string> args;
    };
    std::vector<Started> started;                    // programs started, with their arguments
    std::deque<ModalResult> messageAnswers;          // default: Yes / Ok
    std::deque<std::optional<std::string>> inputAnswers;
    std::map<std::string, std::function<ModalResult()>> modal;   // per window
    std::deque<std::optional<std::string>> fileAnswers;
    std::function<HttpResponse(const HttpRequest&)> http;
    std::function<void()> onProcessMessages;
    std::function<void()> onRepaint;
    std::vector<Buttons> buttons;   // the buttons of each message box, in order
    int processed = 0;
    int repainted = 0;
    bool closed = false;
    bool busy = false;
    // The window's turns of long commands: a clock that runs on an hour at
    // every reading makes every turn due, so a test sees each chance a
    // command gives the window (the benchmarks take the real clock).
    bool everyTurnDue = true;
    std::chrono::steady_clock::time_point steadyNow() override {
        if (!everyTurnDue) return std::chrono::steady_clock::now();
        m_clock += std::chrono::hours(1);
        return m_clock;
    }

    void processMessages() override {
        ++processed;
        if (onProcessMessages) onProcessMessages();
    }
    void repaint() override {
        ++repainted;
        if (onRepaint) onRepaint();
    }
    void setBusyCursor(bool b) override { busy = b; }
    ModalResult messageBox(const std::string& text, const std::string&, Buttons b) override {
        messages.push_back(text);
        buttons.push_back(b);
        if (!messageAnswers.empty()) {
            auto a = messageAnswers.front();
            messageAnswers.pop_front();
            return a;
        }
        return b != Buttons::Ok ? ModalResult::Yes : ModalResult::Ok;
    }
    void showError(const std::string& text) override { errors.push_back(text); }
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string& preset) override {
        if (inputAnswers.empty()) return preset;
        auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
    ModalResult showModal(const std::string& window) override {
        auto it = modal.find(window);
        return it == modal.end() ? ModalResult::Cancel : it->second();
    }
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return nextFile(); }
    std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return nextFile(); }
    void playSound(const std::string& p) override { sounds.push_back(p); }
    bool openDocument(const std::string& p) override {
        opened.push_back(p);
        return true;
    }
    bool startProgram(const std::string& p, const std::vector<std::string>& args) override {
        opened.push_back(p);
        started.push_back({p, args});
        return true;
    }
    HttpResponse httpGet(const HttpRequest& r) override {
        if (http) return http(r);
        HttpResponse resp;
        resp.ok = false;
        resp.error = "no network in tests";
        return resp;
    }
    double now() override { return clock; }
    void closeMainWindow() override { closed = true; }

private:
    std::optional<std::string> nextFile() {
        if (fileAnswers.empty()) return std::nullopt;
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }

private:
    std::chrono::steady_clock::time_point m_clock{};
};

}  // namespace quintaro::test
