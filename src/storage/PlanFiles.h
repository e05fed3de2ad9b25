#pragma once

#include "state/PlanDocument.h"

#include <QString>

#include <string>

// Plan documents on disk: plan files, the restore image of the previous run and the temporary
// plan images of the patient database. Every file is written to a temporary name and renamed
// into place, so a failed write keeps the file that was there.

// Name of the temporary plan image through which plans travel to and from the database.
inline constexpr const char* kTempFileImageName = "VelquinTempFileImage.vqn";
// Name of the restore image in the per-user preferences folder.
inline constexpr const char* kRestoreImageName = "VelquinRestore";

// The folder the preference patientsFolder names when it is an existing folder, else
// VelquinPatients in the data folder (created when missing), else the data folder itself;
// empty when there is no data folder. Reports nothing.
QString GetPatientsFolder();

// Writes the open plan as one document into path. Temporary plan images and the restore image
// are readable by the user only. False when the file could not be written.
bool WritePlanDocumentFile(const QString& path);
// Reads the document in path into the open plan; nothing changes unless the result is kRead.
// A temporary plan image is removed once read, whatever the result, so that no patient data
// stays behind in it.
DocumentReadResult ReadPlanDocumentFile(const QString& path);

// Save dialog in the patients folder suggesting suggestedName, then the plan written to the
// chosen file. On success gDocumentPath becomes the name of the file written (the user may have
// typed another name in the dialog) and the plan window is titled after it. A failed write is told to the user and
// changes neither. Returns whether a file was written.
bool DoSavePlanFile(const std::string& suggestedName);
// Save As: the dialog suggests the name built from the patient.
bool SaveDocumentAs();
// Save: as Save As when the name built from the patient differs from gDocumentPath, else the
// dialog suggesting gDocumentPath. Never writes without the dialog.
bool SaveDocument();

// The restore image: read into the open plan when it exists, else created from the open plan.
// False when there is no preferences folder, or the image could not be read (the user is told
// why) or created.
bool LoadRestore();
// Replaces an existing restore image with the open plan; writes nothing and gives false when
// there is none.
bool SaveRestore();
