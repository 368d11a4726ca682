#pragma once

#include <QDate>

namespace velmora {

class PrincipalBase;

// The overdue alerts after a login, for the office main window to call when the
// user holds their options. Each reads the open and partly paid titles due up to
// hoje plus the configured days ahead (QTDDIASREC, QTDDIASPAG of the main
// configuration row) in the main transaction and, only when there is one, opens or
// brings forward its alert window with the list and the total. The field edition
// has no alerts. Database errors reach the caller.
void VerificaCRAtrasadas(PrincipalBase* w, QDate hoje = QDate::currentDate());
void VerificaCPAtrasadas(PrincipalBase* w, QDate hoje = QDate::currentDate());

} // namespace velmora
