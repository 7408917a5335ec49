// The modal box a caller shows while a worker thread runs. With a display it is the ordinary
// message box; without one (or when the display cannot be opened) it is a headless box that
// waits until CloseWindow closes it by its title. Either way it never outlives the worker by
// more than the moment CloseWindow needs, so a caller without a display cannot hang.
using System;
using System.Threading;
using System.Windows.Forms;

namespace WaitBoxes
{
    public static class WaitBox
    {
        private static readonly TimeSpan WorkerPoll = TimeSpan.FromMilliseconds(50);
        private static int _shown;

        // Shows the box on the calling thread and returns when it is closed. worker is the
        // thread whose end the box waits for: once the worker has finished, nothing can close
        // the box any more, so it is not shown (or, headless, no longer kept).
        public static DialogResult Show(string text, string caption, MessageBoxButtons buttons, MessageBoxIcon icon, Thread worker)
        {
            if (worker == null || !worker.IsAlive) return DialogResult.None;
            Interlocked.Increment(ref _shown);
            if (HasDisplay())
            {
                try
                {
                    return MessageBox.Show(text, caption, buttons, icon);
                }
                catch (Exception)
                {
                    // The display could not be opened: fall through to the headless box.
                }
            }
            return ShowHeadless(caption, worker);
        }

        // How many boxes have been shown in this process.
        public static int ShownCount
        {
            get { return Thread.VolatileRead(ref _shown); }
        }

        public static bool HasDisplay()
        {
            string display = Environment.GetEnvironmentVariable("DISPLAY");
            return display != null && display.Length > 0;
        }

        private static DialogResult ShowHeadless(string caption, Thread worker)
        {
            HeadlessBox box = HeadlessBoxes.Add(caption);
            try
            {
                while (!box.Released.WaitOne(WorkerPoll, false))
                    if (!worker.IsAlive) return DialogResult.None;
                return DialogResult.OK;
            }
            finally
            {
                HeadlessBoxes.Remove(box);
            }
        }
    }
}
