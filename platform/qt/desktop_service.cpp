/*
 * Opens web pages and documents through a replaceable desktop service, checking each target before
 * anything is handed over. OpenWebPage and OpenDocument each turn their input into a URL with
 * WebTargetUrl or DocumentTargetUrl. Only a non-empty URL goes on to Desktop().openUrl, and Report
 * shows a message box when either step fails. Desktop() returns the installed service, or the
 * Qt-backed one when none is installed. SetDesktopService swaps the file-wide pointer and hands
 * back the old one.
 */
#include "platform/qt/desktop_service.h"

#include "platform/core/message_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
class QtDesktop final : public DesktopService {
  public:
    bool openUrl(const std::string& url) override {
        // StrictMode parses the text as given rather than silently correcting malformed input.
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }
};
QtDesktop qtDesktop;
DesktopService* current = nullptr;

// Returns opened unchanged. On failure the message names what and target, and adds reason on a
// line of its own only when there is one: a rejected http address also shows the https rule, while
// a refusal by the desktop shows just the two lines.
bool Report(bool opened, const std::string& what, const std::string& target,
            const std::string& reason, const std::string& title) {
    if (opened) return true;
    ShowBox(title,
            what + " could not be opened:\r\n" + target + (reason.empty() ? "" : "\r\n" + reason),
            MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}
} // namespace

DesktopService& Desktop() {
    return current ? *current : qtDesktop;
}

DesktopService* SetDesktopService(DesktopService* service) {
    DesktopService* previous = current;
    current = service;
    return previous;
}

std::string WebTargetUrl(const std::string& address, std::string& error) {
    QUrl url(QString::fromStdString(address).trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare("https", Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        error = "Only secure web addresses (https) are opened.";
        return {};
    }
    error.clear();
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string DocumentTargetUrl(const std::string& folder, const std::string& name,
                              std::string& error) {
    // canonicalFilePath resolves links and ".." and is empty for a missing folder, so a missing
    // folder is reported as a missing document.
    QString base = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    if (base.isEmpty() || name.empty()) {
        error = "The document does not exist.";
        return {};
    }
    QFileInfo target(QDir(base).filePath(QString::fromStdString(name)));
    QString path = target.canonicalFilePath(); // empty when it does not exist
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = "The document does not exist.";
        return {};
    }
    // Both sides are canonical, so a name with "..", an absolute name or a link leading elsewhere
    // ends up outside base; the added slash keeps a sibling such as "/docs2/a" from matching base
    // "/docs".
    if (!path.startsWith(base + QLatin1Char('/'))) {
        error = "The document lies outside its folder.";
        return {};
    }
    error.clear();
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
}

bool OpenWebPage(const std::string& address, const std::string& title) {
    std::string error;
    std::string url = WebTargetUrl(address, error);
    // The desktop is asked only for a checked URL; when it refuses, error stays empty and the
    // message carries no reason.
    bool opened = !url.empty() && Desktop().openUrl(url);
    return Report(opened, "The web page", address, error, title);
}

bool OpenDocument(const std::string& folder, const std::string& name, const std::string& title) {
    std::string error;
    std::string url = DocumentTargetUrl(folder, name, error);
    bool opened = !url.empty() && Desktop().openUrl(url);
    return Report(opened, "The document", name, error, title);
}
