#pragma once

#include "report/Pagina.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace velmora {

class Relatorio;

// The preview of a printed report: its pages on screen, page by page or zoomed,
// sent to a printer of the user's choice or saved as PDF, spreadsheet or HTML.
class TFVisualizaRelatorio : public QDialog {
    Q_OBJECT
public:
    // Asks where to save; an empty answer cancels. The filter is a file dialog's.
    using EscolheArquivo = std::function<QString(QWidget* pai, const QString& titulo, const QString& filtro)>;
    // Sets up the printer (the print dialog by default); false cancels.
    using EscolheImpressora = std::function<bool(QWidget* pai, QPrinter& impressora)>;

    // The report is laid out once here and must outlive the dialog (saving as PDF
    // goes through it).
    explicit TFVisualizaRelatorio(const Relatorio& relatorio, QWidget* parent = nullptr);
    ~TFVisualizaRelatorio() override;

    void setEscolheArquivo(EscolheArquivo escolhe) { escolheArquivo_ = std::move(escolhe); }
    void setEscolheImpressora(EscolheImpressora escolhe) { escolheImpressora_ = std::move(escolhe); }

    const std::vector<Pagina>& paginas() const { return paginas_; }
    int paginaAtual() const;
    int totalPaginas() const;
    double zoom() const;

    void primeiraPagina();
    void paginaAnterior();
    void proximaPagina();
    void ultimaPagina();
    void aumentaZoom();
    void diminuiZoom();
    void imprime();
    void salvaPdf();
    void salvaPlanilha();
    void salvaHtml();

private:
    void desenha(QPrinter* impressora);
    void vaiPara(int pagina);
    void atualizaNavegacao();
    // The chosen path with the extension added when the user left it out.
    QString escolhe(const QString& titulo, const QString& filtro, const QStringList& extensoes);
    void informaFalha(bool gravou, const QString& erro);

    const Relatorio& relatorio_;
    std::vector<Pagina> paginas_;
    std::unique_ptr<QPrinter> impressoraPrevia_;
    QPrintPreviewWidget* previa_ = nullptr;
    QLabel* LbPagina = nullptr;
    QPushButton* BtPrimeira = nullptr;
    QPushButton* BtAnterior = nullptr;
    QPushButton* BtProxima = nullptr;
    QPushButton* BtUltima = nullptr;
    EscolheArquivo escolheArquivo_;
    EscolheImpressora escolheImpressora_;
};

} // namespace velmora
