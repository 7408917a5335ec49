// Window helpers the exporter calls from its worker thread. CloseWindow closes the top-level
// window of this process whose title is the given text: a message box or form when there is a
// display, a headless wait box otherwise.
using System;
using System.Collections.Generic;
using System.Threading;
using System.Windows.Forms;
using WaitBoxes;

namespace NS_Methods
{
    public class Method_Public
    {
        // The worker may finish before the box it should close has appeared.
        private static readonly TimeSpan RetryTime = TimeSpan.FromSeconds(5);
        private static readonly TimeSpan RetryPause = TimeSpan.FromMilliseconds(20);

        // Closes the window titled title, retrying for a bounded time until it exists.
        // Returns false when no such window appeared in that time.
        public static bool CloseWindow(string title)
        {
            DateTime deadline = DateTime.UtcNow + RetryTime;
            while (true)
            {
                if (HeadlessBoxes.Close(title) || CloseForm(title)) return true;
                if (DateTime.UtcNow >= deadline) return false;
                Thread.Sleep(RetryPause);
            }
        }

        private static bool CloseForm(string title)
        {
            if (!WaitBox.HasDisplay()) return false;
            try
            {
                foreach (Form form in OpenForms())
                {
                    if (form.IsDisposed || !form.IsHandleCreated || form.Text != title) continue;
                    form.BeginInvoke(new MethodInvoker(form.Close));
                    return true;
                }
            }
            catch (Exception)
            {
                // The form went away or the display is unusable: treat it as not found yet.
            }
            return false;
        }

        // A copy of the open forms; the collection changes while other threads open boxes.
        private static List<Form> OpenForms()
        {
            List<Form> forms = new List<Form>();
            try
            {
                foreach (Form form in Application.OpenForms) forms.Add(form);
            }
            catch (InvalidOperationException)
            {
                forms.Clear();
            }
            return forms;
        }
    }
}
