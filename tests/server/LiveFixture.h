// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServerFixture.h"

#include <QString>

class TfrmMain;

// Two cooks on one served book, each with a login of their own (not SYSDBA): Ana's connection is
// the program's (TDBConfig and, when shown, the main window); Bia's is another program's.
class TLiveFixture : public TServerFixture {
public:
  // Runs the event loop until aDone holds or aTimeoutMs pass; whether it held.
  static bool WaitUntil(const std::function<bool()>& aDone, int aTimeoutMs);

protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The login names and their password, made once for the suite on the tests' server.
  static QString Ana();
  static QString Bia();
  static QString Senha();
  // Opens aConnection on this fixture's book as aLogin, over the server.
  void OpenAs(TSQLConnection& aConnection, const QString& aLogin) const;

  // Shows the main window on Ana's connection.
  void ShowWindow();
  // The whole book as a fresh load gives it, on the fixture's own connection.
  QString WholeLoad();

  TSQLConnection AnaConnection;
  TSQLConnection BiaConnection;
  TfrmMain* oForm = nullptr;
};
