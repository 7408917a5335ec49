// The automation layer in one include: values (VARIANT, BSTR, SAFEARRAY), late-bound objects
// (IDispatch, member tables, servers), the ProgID table and the layer's one exception.
// This layer depends only on platform/win; it must not include platform/mfc, platform/excel
// or OptTopic.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/cell_error.h"
#include "platform/com/com_object.h"
#include "platform/com/disp_params.h"
#include "platform/com/dispatch_exception.h"
#include "platform/com/dispatch_impl.h"
#include "platform/com/hresult.h"
#include "platform/com/progid.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/com/variant_number.h"
#include "platform/com/variant_text.h"
#include "platform/com/variant_types.h"
