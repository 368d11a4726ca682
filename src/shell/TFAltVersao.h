#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace velmora {

// The version notes the updater puts in the install root, shown read-only with the
// newest notes (the end of the file) in view.
class TFAltVersao : public QDialog {
    Q_OBJECT
public:
    explicit TFAltVersao(QWidget* parent = nullptr);

    // The notes file of an edition: LogAlt.Txt in the office (0), LogAltMobile.Txt
    // in the field edition (1), in the install root.
    static QString ArquivoNotas(int edicaoCampo);

    // Loads the main window's edition's notes (cp1252) and puts the caret at the end.
    // Throws std::runtime_error when the file cannot be read.
    void CarregaNotas();

    QLabel* LblVersao;
    QPlainTextEdit* MemoAlteracoes;
    QPushButton* BtSair;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace velmora
