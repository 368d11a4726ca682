/*
 * Supplies the process's single Firebird master interface, bounds the life of status objects and
 * turns engine exceptions into DbError.
 */
#include "db/FbApi.h"

#include <ibase.h>

namespace velmora::fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

DbError toDbError(const Firebird::FbException& e) {
    char text[2048];
    util()->formatStatus(text, sizeof text, e.getStatus());
    const ISC_STATUS* errors = e.getStatus()->getErrors();
    // The vector starts with a tag and its value: without a GDS tag in front, the code is 0.
    long gds = (errors && errors[0] == isc_arg_gds) ? errors[1] : 0;
    int sqlCode = errors ? static_cast<int>(isc_sqlcode(errors)) : 0;
    return DbError(QString::fromUtf8(text).trimmed(), sqlCode, gds);
}

} // namespace velmora::fb
