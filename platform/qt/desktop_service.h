#pragma once
// Opening web pages and documents with the desktop's own programs. Only https pages open,
// and a document only when it resolves inside the folder it is looked up in and exists;
// a refusal or a failure is reported in a message box.
#include <string>

class DesktopService {
  public:
    virtual ~DesktopService() = default;
    // Hands a checked URL to the desktop; false when it could not be opened.
    virtual bool openUrl(const std::string& url) = 0;
};

// The service in force (QDesktopServices unless another is installed).
DesktopService& Desktop();
// Installs a service (not owned); nullptr restores QDesktopServices. Returns the previous one.
DesktopService* SetDesktopService(DesktopService* service);

// The URL to open for a web address, or "" with the reason in error.
std::string WebTargetUrl(const std::string& address, std::string& error);
// The file URL of the document name inside folder, or "" with the reason in error.
std::string DocumentTargetUrl(const std::string& folder, const std::string& name,
                              std::string& error);

// Open and report: a failure shows a message box captioned title. True when opened.
bool OpenWebPage(const std::string& address, const std::string& title);
bool OpenDocument(const std::string& folder, const std::string& name, const std::string& title);
