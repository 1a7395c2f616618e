#pragma once

// What this run knows of an office it started, learnt as it talks to it.

#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>

namespace tarbo::office {

// Safe to use from any thread.
class OfficeLedger {
public:
    // The program showed a workbook window there: from then on the user
    // could have work there.
    void noteWindowShown() { windowShown_ = true; }

    // The documents the program opens there (canonical paths); any other
    // document that comes up there is the user's.
    void noteOwnDocument(const QString& path)
    {
        const std::lock_guard lock(documentsMutex_);
        ownDocuments_.insert(path);
    }
    bool isOwnDocument(const QString& path) const
    {
        const std::lock_guard lock(documentsMutex_);
        return ownDocuments_.contains(path);
    }
    void noteUserDocument() { userDocumentSeen_ = true; }

    // Whether the user could lose something if the office were killed.
    bool mayHoldUserWork() const { return windowShown_ || userDocumentSeen_; }

    // The office's launcher started it again (after a crash): what the
    // program knew of it goes.
    void forget()
    {
        const std::lock_guard lock(documentsMutex_);
        ownDocuments_.clear();
        windowShown_ = false;
        userDocumentSeen_ = false;
    }

private:
    std::atomic<bool> windowShown_ = false;
    std::atomic<bool> userDocumentSeen_ = false;
    mutable std::mutex documentsMutex_;
    QSet<QString> ownDocuments_;
};

} // namespace tarbo::office
