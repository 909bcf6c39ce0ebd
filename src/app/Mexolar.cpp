// The program entry.
#include "Forms.h"
#include "UDM.h"
#include "uDBConfiguration.h"

#include "Dialogs.h"

int main(int argc, char** argv) {
  TApplication lApplication(argc, argv);
  DM = new TDM(&lApplication);
  lApplication.Guard([] {
    DM->DataModuleCreate();
    ShowInformation(QStringLiteral("Banco de dados aberto: %1")
                        .arg(TDBConfig::DatabasePathFor(TDBConfig::ProgramFileName())));
  });
  delete DM;
  TDBConfig::DestroyInstance();
  return 0;
}
