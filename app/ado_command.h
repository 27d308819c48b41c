// Wrappers over the Command and Parameter objects, in the manner of the
// connection and recordset wrappers.
#pragma once

#include "app/ado_database.h"

// Declares a command, which holds text, type and connection, and a parameter that is prepared
// apart and appended to it. Each keeps its COM object in a public smart pointer beside plain
// copies of what was set through the wrapper, so a change made directly on the COM object does not
// show in those copies. The class is named ahead because the command takes a pointer to it.
class CADOParameter;

class CADOCommand {
 public:
  CADOCommand(CADODatabase* database, CString text, int type);
  virtual ~CADOCommand();

  void SetText(CString text);
  void SetType(int type);
  int AddParameter(CADOParameter* parameter);
  int AddParameter(CString name, int type, int direction, long size, VARIANT value, int precision, int scale);
  int AddParameter(CString name, int type, int direction, long size, short value);
  int AddParameter(CString name, int type, int direction, long size, int value);
  int AddParameter(CString name, int type, int direction, long size, double value);
  int AddParameter(CString name, int type, int direction, long size, CString value);
  int AddParameter(CString name, int type, int direction, long size, COleDateTime value);
  int Execute();
  // The Command object (a new reference) and the stored command type.
  _CommandPtr GetCommandObject(long* type) {
    // `type` may be null when only the object is wanted.
    if (type) *type = m_commandType;
    return m_command;
  }

  _CommandPtr m_command;
  LONG m_commandType = 0;
  // Goes back to 0 at the start of Execute and stays there when the run fails.
  LONG m_recordsAffected = 0;
  CString m_commandText;
  CString m_errorText;
  DWORD m_errorCode = 0;
};

class CADOParameter {
 public:
  CADOParameter(int type, long size, int direction, CString name);
  virtual ~CADOParameter();

  int SetValue(short value);
  int SetValue(int value);
  int SetValue(double value);
  int SetValue(CString value);
  int SetValue(COleDateTime value);
  int SetValue(_variant_t value);
  int GetValue(int& value);
  int GetValue(long& value);
  int GetValue(double& value);
  int GetValue(COleDateTime& value);
  int GetValue(_variant_t& value);
  int GetValue(CString& value, CString dateFormat);
  void RecordError(const _com_error& error);

  _ParameterPtr m_parameter;
  CString m_name;
  LONG m_type = 0;
  CString m_lastErrorText;
  DWORD m_lastErrorCode = 0;

 private:
  // `defaultSize` counts only while the parameter's size is still 0.
  int Put(const _variant_t& value, long defaultSize);
};
