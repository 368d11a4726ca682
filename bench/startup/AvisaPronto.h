#pragma once

// What the start-up bench waits for: "pronto" on the standard output when a window of
// the given class (any window when none is given) is shown, and the process ends there.
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>

class AvisaPronto : public QObject {
public:
    explicit AvisaPronto(const char* classe = nullptr) : classe_(classe) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && (!classe_ || o->inherits(classe_))) {
            std::printf("pronto\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    const char* classe_;
};
