#pragma once
// The text of a printed PDF, page by page, as pdftotext lays it out.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

inline std::vector<std::string> PdfPageTexts(const std::string& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(file), "-"});
    p.waitForFinished(30000);
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    std::vector<std::string> out;
    for (const QString& page : pages)
        if (!page.trimmed().isEmpty()) out.push_back(page.toStdString());
    return out;
}

inline bool PageHas(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}
