// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QTextDocument;
class QWidget;

// A plain text for paper: the title as a heading, then every line of the text as it stands, so that
// a printed sheet holds the same lines and separators as the one on the screen.
std::unique_ptr<QTextDocument> DocumentoImpressao(const QString& aTitulo, const QString& aTexto);

// Qt's print preview of the text, on A4 paper, in Brazilian Portuguese; returns when it closes.
void ImprimeTexto(const QString& aTitulo, const QString& aTexto);

// Writes the text as a PDF file. False with the reason in aErro when the file cannot be written.
bool GravaPDF(const QString& aArquivo, const QString& aTitulo, const QString& aTexto, QString& aErro);

// Asks for the file (proposing the title as its name) and writes the PDF there; a file that cannot
// be written is told in an error box. False when the user gives up or the file was not written.
bool ExportaPDF(const QString& aTitulo, const QString& aTexto);
