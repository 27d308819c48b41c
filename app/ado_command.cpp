// The command and parameter wrappers.
#include "app/ado_command.h"

#include "app/ado_recordset.h"

namespace {
// Runs an ADO Command and prepares its ADO Parameters, answering 1 or 0 where COM errors are
// caught. A parameter is built apart from any command, takes its value through SetValue, whose
// overloads all end in Put, and is then appended; a command can also build one itself from loose
// values. Execute discards rows, while CADORecordset::OpenFromCommand takes the same command
// object to read them. Errors caught in Put and GetValue are kept on the parameter by RecordError,
// but the command's own catches keep nothing beyond the 0.
const char* TextOr(const _bstr_t& b) {
  const char* p = static_cast<const char*>(b);
  return p ? p : "";
}
}  // namespace

// COM errors raised by the Put calls here, and by those in SetText and SetType, are not caught and
// reach the caller.
CADOCommand::CADOCommand(CADODatabase* database, CString text, int type) {
  if (SUCCEEDED(m_command.CreateInstance(CLSID_ADOCommand))) OleRun(m_command);
  m_commandText = text;
  m_command->PutCommandText(_bstr_t(text.GetString()));
  m_commandType = type;
  m_command->PutCommandType(static_cast<CommandTypeEnum>(type));
  // The command shares the database's connection instead of opening one; a null database is passed
  // on as a null connection.
  m_command->PutRefActiveConnection(database ? database->m_connection.GetInterfacePtr() : nullptr);
  m_recordsAffected = 0;
}

CADOCommand::~CADOCommand() {
  m_command = nullptr;
  m_commandText.Empty();
}

void CADOCommand::SetText(CString text) {
  m_commandText = text;
  m_command->PutCommandText(_bstr_t(text.GetString()));
}

void CADOCommand::SetType(int type) {
  m_commandType = type;
  m_command->PutCommandType(static_cast<CommandTypeEnum>(type));
}

int CADOCommand::AddParameter(CADOParameter* parameter) {
  try {
    // The COM object itself is handed over, not the wrapper around it.
    m_command->GetParameters()->Append(parameter->m_parameter);
    return 1;
  } catch (const _com_error&) {
    return 0;
  }
}

int CADOCommand::AddParameter(CString name, int type, int direction, long size, VARIANT value, int precision,
                              int scale) {
  try {
    // _variant_t copies the VARIANT, so the caller still owns the one it passed and must clear it.
    _ParameterPtr p = m_command->CreateParameter(_bstr_t(name.GetString()), static_cast<DataTypeEnum>(type),
                                                 static_cast<ParameterDirectionEnum>(direction), size,
                                                 _variant_t(value));
    // Precision and scale are set while the parameter is still outside the command's list; the
    // typed overloads pass 0 for both.
    p->PutPrecision(static_cast<BYTE>(precision));
    p->PutNumericScale(static_cast<BYTE>(scale));
    m_command->GetParameters()->Append(p);
    return 1;
  } catch (const _com_error&) {
    return 0;
  }
}

// The typed overloads wrap the value in a temporary that lives until the call returns, and leave
// the error handling to the VARIANT overload.
int CADOCommand::AddParameter(CString name, int type, int direction, long size, short value) {
  return AddParameter(name, type, direction, size, _variant_t(value), 0, 0);
}
int CADOCommand::AddParameter(CString name, int type, int direction, long size, int value) {
  return AddParameter(name, type, direction, size, _variant_t(value), 0, 0);
}
int CADOCommand::AddParameter(CString name, int type, int direction, long size, double value) {
  return AddParameter(name, type, direction, size, _variant_t(value), 0, 0);
}
// An empty text is sent as an empty string here, whereas CADOParameter::SetValue turns it into
// NULL.
int CADOCommand::AddParameter(CString name, int type, int direction, long size, CString value) {
  return AddParameter(name, type, direction, size, _variant_t(value.GetString()), 0, 0);
}
// The VT_DATE tag matters: without it the day count in m_dt would be sent as a plain double.
int CADOCommand::AddParameter(CString name, int type, int direction, long size, COleDateTime value) {
  return AddParameter(name, type, direction, size, _variant_t(static_cast<double>(value.m_dt), VT_DATE), 0, 0);
}

int CADOCommand::Execute() {
  // Cleared before the run, so a failure does not leave the count of the run before.
  m_recordsAffected = 0;
  try {
    _variant_t affected;
    _RecordsetPtr rs = m_command->Execute(&affected, nullptr, 4);
    // Any rowset the command returned is released at once.
    rs = nullptr;
    m_recordsAffected = static_cast<short>(affected.vt == VT_I4 ? affected.lVal : 0);
    return 1;
  } catch (const _com_error&) {
    return 0;
  }
}

CADOParameter::CADOParameter(int type, long size, int direction, CString name) {
  m_parameter.CreateInstance(CLSID_ADOParameter);
  m_name = "";
  m_parameter->PutDirection(static_cast<ParameterDirectionEnum>(direction));
  m_name = name;
  m_parameter->PutName(_bstr_t(name.GetString()));
  m_parameter->PutType(static_cast<DataTypeEnum>(type));
  // A size of 0 may be given here; Put then fills it in with the first value that has a length.
  m_parameter->PutSize(size);
  m_type = type;
}

CADOParameter::~CADOParameter() {
  m_parameter = nullptr;
  m_name.Empty();
}

// Source and description may hold no text, and TextOr keeps a null pointer from reaching %s.
void CADOParameter::RecordError(const _com_error& error) {
  m_lastErrorText.Format("CADOParameter Error\n\tCode = %08lx\n\tCode meaning = %s\n\tSource = %s\n\tDescription = %s\n",
                         static_cast<unsigned>(error.Error()), error.ErrorMessage(), TextOr(error.Source()),
                         TextOr(error.Description()));
  m_lastErrorCode = static_cast<DWORD>(error.Error());
}

int CADOParameter::Put(const _variant_t& value, long defaultSize) {
  try {
    // A size that is already set wins. The text "abc" sets size 3 on a parameter of size 0, but
    // leaves a size of 20 from the constructor alone.
    if (m_parameter->GetSize() == 0 && defaultSize > 0) m_parameter->PutSize(defaultSize);
    m_parameter->PutValue(value);
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADOParameter::SetValue(short value) { return Put(_variant_t(value), 4); }
int CADOParameter::SetValue(int value) { return Put(_variant_t(value), 4); }
int CADOParameter::SetValue(double value) { return Put(_variant_t(value), 8); }
int CADOParameter::SetValue(CString value) {
  _variant_t v;
  // Empty text becomes NULL, and its length of 0 keeps Put from changing the size.
  if (value.IsEmpty()) v.vt = VT_NULL;
  else v = _variant_t(value.GetString());
  return Put(v, value.GetLength());
}
int CADOParameter::SetValue(COleDateTime value) { return Put(_variant_t(static_cast<double>(value.m_dt), VT_DATE), 8); }
int CADOParameter::SetValue(_variant_t value) { return Put(value, 16); }

int CADOParameter::GetValue(int& value) {
  try {
    _variant_t v = m_parameter->GetValue();
    // Null and empty read as 0 with success, so a caller cannot tell them from a stored 0. VT_INT
    // and VT_I4 are read whole, the rest through the 16-bit member.
    value = v.vt == VT_NULL || v.vt == VT_EMPTY ? 0 : (v.vt == VT_INT || v.vt == VT_I4 ? v.intVal : v.iVal);
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADOParameter::GetValue(long& value) {
  try {
    _variant_t v = m_parameter->GetValue();
    // The type is not looked at beyond null and empty, so the parameter is expected to hold a
    // VT_I4.
    value = v.vt == VT_NULL || v.vt == VT_EMPTY ? 0 : v.lVal;
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADOParameter::GetValue(double& value) {
  try {
    _variant_t v = m_parameter->GetValue();
    switch (v.vt) {
      case VT_I2: value = v.iVal; break;
      case VT_I4: value = v.lVal; break;
      case VT_INT: value = v.intVal; break;
      case VT_UI1: value = v.bVal; break;
      case VT_R4: value = v.fltVal; break;
      case VT_R8: value = v.dblVal; break;
      case VT_DECIMAL: VarR8FromDec(&v.decVal, &value); break;
      // Null, empty and types not listed, such as text, give 0 and still count as success.
      default: value = 0; break;
    }
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADOParameter::GetValue(COleDateTime& value) {
  try {
    _variant_t v = m_parameter->GetValue();
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) {
      // A null date is a success: callers must check the status of `value`, not just the result.
      value.SetStatus(COleDateTime::null);
      return 1;
    }
    // A value of another type is refused without a recorded error, and `value` stays as it was.
    if (v.vt != VT_DATE) return 0;
    value = COleDateTime(v.date);
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADOParameter::GetValue(_variant_t& value) {
  try {
    value = m_parameter->GetValue();
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADOParameter::GetValue(CString& value, CString dateFormat) {
  try {
    _variant_t v = m_parameter->GetValue();
    // VariantToFieldText could write both of these types, but a parameter refuses them, without
    // recording an error.
    if (v.vt == VT_BOOL || v.vt == VT_UI4) return 0;
    // Passing true makes a null parameter read as the word "NULL" instead of an empty text.
    return VariantToFieldText(v, true, dateFormat, value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
