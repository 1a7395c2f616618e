#pragma once

// The runs of the program that use one office. Internal to the office layer.

#include "office/office_process.h"

#include <QString>

#include <memory>

namespace tarbo::office {

// One office serves every run of the program of one user profile: the
// first run to start it may leave while another still uses it. The runs
// keep a small record in the user's runtime folder, one per profile: a mark
// for each run, held locked for as long as the run lives (the system drops
// the lock of a run that ended in any way), and the office a run started.
// So the last run to leave can end that office, whichever run started it.
// Where no record can be kept, each run minds only the office it started.
class OfficeUsers {
public:
    // Joins the runs that use the office of this user's profile.
    OfficeUsers();
    ~OfficeUsers();
    OfficeUsers(const OfficeUsers&) = delete;
    OfficeUsers& operator=(const OfficeUsers&) = delete;

    // The office that this run started, now that it answers.
    void recordOffice(const OfficeProcess& office);
    // The office that a run started, while it runs; null when none did.
    std::shared_ptr<OfficeProcess> recordedOffice() const;
    void forgetOffice(const OfficeProcess& office);
    // Drops this run's mark; true when no other run uses the office.
    bool leave();

private:
    class Lock;

    // Under the lock.
    std::shared_ptr<OfficeProcess> readRecord() const;

    QString folder_;
    int mark_ = -1;
};

} // namespace tarbo::office
