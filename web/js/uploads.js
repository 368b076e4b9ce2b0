// The visitor's files for C:\UPLOADS, from the file chooser and from
// drops: each one listed under the DOS name the drive gives it, or with a
// message that names it and says why it was not added. The naming and
// the storing are the program's (`store`); this keeps the list, reads the
// files and refuses what cannot go onto the drive.

export const MAX_BYTES = 32 * 1024 * 1024;

// What is wrong with a file before it is read, or null.
export function refusal(file, isFolder) {
  if (isFolder) return 'it is a folder (choose or drop the files in it)';
  if (file.size > MAX_BYTES) return `it is larger than ${MAX_BYTES / (1024 * 1024)} MB, more than the page keeps`;
  return null;
}

export class Uploads {
  // `list`: the <ul> the files are listed in; `store(name, bytes)` puts a
  // file on the drive and gives its DOS name, or throws why not, once
  // `ready` has settled (files given earlier wait for it).
  constructor(list, store, ready) {
    this.list = list;
    this.store = store;
    this.queue = ready;  // one file after the other, in the order given
  }

  // Files from a chooser or a drop: taken at once (a chooser's list is
  // emptied for the next choice while these are still being read).
  // `folders[i]` tells that the i-th is a folder.
  add(files, folders = []) {
    const taken = Array.from(files, (file, i) => ({ file, folder: Boolean(folders[i]) }));
    this.queue = this.queue.then(async () => {
      for (const { file, folder } of taken) await this.addOne(file, folder);
    });
    return this.queue;
  }

  async addOne(file, folder) {
    const why = refusal(file, folder);
    if (why) return this.refused(file.name, why);
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (err) {
      return this.refused(file.name, `it could not be read (${err.message || err.name})`);
    }
    try {
      this.added(file.name, this.store(file.name, bytes));
    } catch (err) {
      this.refused(file.name, err.message);
    }
  }

  added(name, dosName) {
    const item = document.createElement('li');
    const path = document.createElement('span');
    path.className = 'dos-name';
    path.textContent = `C:\\UPLOADS\\${dosName}`;
    item.append(path);
    if (name.toUpperCase() !== dosName) {
      const from = document.createElement('span');
      from.className = 'from';
      from.textContent = name;
      item.append(' ', from);
    }
    this.list.append(item);
  }

  refused(name, why) {
    const item = document.createElement('li');
    item.className = 'error';
    item.textContent = `${name || 'A file without a name'} was not added: ${why}.`;
    this.list.append(item);
  }
}
